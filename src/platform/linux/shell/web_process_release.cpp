// How long "a while" is: thirty minutes. A person who goes back to a panel every few minutes
// through a working day (the launcher, the clipboard) keeps finding it warm, in tens of
// milliseconds; after half an hour with nothing shown the app goes back to what it weighs idle,
// and the next show pays the cold start of the web process once. The delay is a constant, not a
// setting: the environment variable below exists for the tests and benchmarks, which cannot
// wait that long per case.
//
// Memory pressure (memory_pressure.hpp) ends the process at once; it is read every few seconds,
// and only while nothing is shown and the process runs.
#include "platform/linux/shell/web_process_release.hpp"

#include <cstdio>
#include <cstdlib>

#include <glib.h>

#include "platform/linux/services/memory_pressure.hpp"
#include "platform/linux/session/shell_state.hpp"
#include "platform/linux/shell/webkit_bridge.hpp"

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
