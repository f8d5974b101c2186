// How long "a while" is: thirty minutes. A person who goes back to a panel every few minutes
// through a working day (the launcher, the clipboard) keeps finding it warm, in tens of
// milliseconds; after half an hour with nothing shown the app goes back to what it weighs idle,
// and the next show pays the cold start of the web process once. The delay is a constant, not a
// setting: the environment variable below exists for the tests and benchmarks, which cannot
// wait that long per case.
//
// Memory pressure ends the process at once. The kernel's pressure figures
// (/proc/pressure/memory) say how much of the last ten seconds tasks spent waiting for memory:
// that is what a person feels, whereas a low MemAvailable alone is often harmless. Kernels
// without those figures fall back to MemAvailable under a twentieth of MemTotal. Both are read
// every few seconds, and only while nothing is shown and the process runs.
#include "platform/linux/web_process_release.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <glib.h>

#include "platform/linux/shell_state.hpp"
#include "platform/linux/webkit_bridge.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

constexpr guint release_after_ms = 30 * 60 * 1000;

guint delay_ms() {
    static const guint delay = [] {
        const char* text = std::getenv("BRUMETA_TEST_RELEASE_AFTER_MS");
        if (text == nullptr || *text == '\0') {
            return release_after_ms;
        }
        char* end = nullptr;
        const unsigned long value = std::strtoul(text, &end, 10);
        return *end == '\0' && value > 0 && value < release_after_ms ? static_cast<guint>(value)
                                                                     : release_after_ms;
    }();
    return delay;
}

guint timer = 0;
guint pressure_timer = 0;
constexpr guint pressure_check_s = 5;
// Share of the last ten seconds in which some task waited for memory, in percent.
constexpr double pressure_stall_percent = 10.0;

// The "some avg10" figure of /proc/pressure/memory; nothing when the kernel has none.
std::optional<double> memory_stall_percent() {
    std::ifstream in("/proc/pressure/memory");
    std::string kind;
    std::string avg10;
    if (!(in >> kind >> avg10) || kind != "some" || !avg10.starts_with("avg10=")) {
        return std::nullopt;
    }
    char* end = nullptr;
    const std::string number = avg10.substr(6);
    const double value = std::strtod(number.c_str(), &end);
    return end != number.c_str() ? std::optional<double>(value) : std::nullopt;
}

bool memory_available_low() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    unsigned long long total = 0;
    unsigned long long available = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        unsigned long long kib = 0;
        fields >> name >> kib;
        if (name == "MemTotal:") {
            total = kib;
        } else if (name == "MemAvailable:") {
            available = kib;
        }
    }
    return total != 0 && available != 0 && available < total / 20;
}

bool under_memory_pressure() {
    if (const auto stalled = memory_stall_percent()) {
        return *stalled >= pressure_stall_percent;
    }
    return memory_available_low();
}

bool anything_shown() {
    for (const auto& w : shell_state().windows) {
        if (w->wanted_visible) {
            return true;
        }
    }
    return false;
}

void disarm() {
    for (guint* source : {&timer, &pressure_timer}) {
        if (*source != 0) {
            g_source_remove(*source);
            *source = 0;
        }
    }
}

gboolean on_release_due(gpointer /*data*/) {
    timer = 0;
    if (!anything_shown()) {
        disarm();
        end_web_process();
    }
    return G_SOURCE_REMOVE;
}

gboolean on_pressure_check(gpointer /*data*/) {
    if (anything_shown() || !web_process_running()) {
        pressure_timer = 0;
        return G_SOURCE_REMOVE;
    }
    if (!under_memory_pressure()) {
        return G_SOURCE_CONTINUE;
    }
    std::fputs("[brumeta] memoria sotto pressione: il processo web delle finestre viene chiuso\n", stderr);
    pressure_timer = 0;
    disarm();
    end_web_process();
    return G_SOURCE_REMOVE;
}

} // namespace

void windows_shown_changed() {
    if (anything_shown() || !shell_state().views_created) {
        disarm();
        return;
    }
    if (!web_process_running()) {
        return;
    }
    if (timer == 0) {
        timer = g_timeout_add(delay_ms(), on_release_due, nullptr);
    }
    if (pressure_timer == 0) {
        pressure_timer = g_timeout_add_seconds(pressure_check_s, on_pressure_check, nullptr);
    }
}

} // namespace brumeta::platform::linux_desktop
