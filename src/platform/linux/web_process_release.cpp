// How long "a while" is: five minutes. A person who goes back to a panel within a few minutes
// (the launcher, the clipboard) finds it warm, in tens of milliseconds; after that the app
// weighs what it weighs idle, and the next show pays the cold start of the web process once.
// The delay is a constant, not a setting: the environment variable below exists for the tests
// and benchmarks, which cannot wait five minutes per case.
#include "platform/linux/web_process_release.hpp"

#include <cstdlib>

#include <glib.h>

#include "platform/linux/shell_state.hpp"
#include "platform/linux/webkit_bridge.hpp"

namespace brumeta::platform::linux_desktop {
namespace {

constexpr guint release_after_ms = 5 * 60 * 1000;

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

bool anything_shown() {
    for (const auto& w : shell_state().windows) {
        if (w->wanted_visible) {
            return true;
        }
    }
    return false;
}

gboolean on_release_due(gpointer /*data*/) {
    timer = 0;
    if (!anything_shown()) {
        end_web_process();
    }
    return G_SOURCE_REMOVE;
}

} // namespace

void windows_shown_changed() {
    if (anything_shown() || !shell_state().views_created) {
        if (timer != 0) {
            g_source_remove(timer);
            timer = 0;
        }
        return;
    }
    if (timer == 0 && web_process_running()) {
        timer = g_timeout_add(delay_ms(), on_release_due, nullptr);
    }
}

} // namespace brumeta::platform::linux_desktop
