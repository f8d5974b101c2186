#include "launcher/binding.hpp"

#include <cstdio>
#include <mutex>
#include <vector>

#include "db/settings.hpp"
#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/module_binding.hpp"

namespace brumeta::launcher {
namespace {

struct GuardedText {
    std::mutex mutex;
    std::string text;

    void set(std::string value) {
        std::scoped_lock lock(mutex);
        text = std::move(value);
    }
    std::string get() {
        std::scoped_lock lock(mutex);
        return text;
    }
};

GuardedText& ACTIVE_HOTKEY_LABEL() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& t = *new GuardedText;
    return t;
}

GuardedText& ACTIVE_HOTKEY_ACCELERATOR() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& t = *new GuardedText;
    return t;
}

constexpr const char* module_id = "launcher";

} // namespace

HotkeySpec default_hotkey() {
    return HotkeySpec{false, false, false, true, "Space"};
}
HotkeySpec fallback_hotkey() {
    return HotkeySpec{true, false, false, false, "Space"};
}

std::optional<HotkeySpec> stored_hotkey() {
    auto text = db::read_setting("launcher.hotkey");
    if (!text) {
        return std::nullopt;
    }
    return hotkey_spec_from_text(*text);
}

HotkeySpec configured_hotkey() {
    return stored_hotkey().value_or(default_hotkey());
}

void sync(bool enabled) {
    hotkey_manager::unregister_module(module_id);
    if (!enabled) {
        ACTIVE_HOTKEY_LABEL().set("");
        ACTIVE_HOTKEY_ACCELERATOR().set("");
        return;
    }
    auto hooks = binding::hooks_of(module_id);
    if (hooks.before_register) {
        hooks.before_register(); // the application and file indexes
    }
    hotkey_manager::ensure_listener();

    std::vector<HotkeySpec> candidates;
    if (auto stored = stored_hotkey()) {
        candidates.push_back(*stored);
    } else {
        candidates = {default_hotkey(), fallback_hotkey()};
    }
    const auto* panel = binding::find(module_id);
    for (const auto& candidate : candidates) {
        auto hotkey = candidate.to_hotkey();
        if (!hotkey) {
            continue;
        }
        auto id =
            hotkey_manager::register_hotkey(module_id, *hotkey, [panel] { binding::toggle_window(*panel); });
        if (id) {
            ACTIVE_HOTKEY_LABEL().set(candidate.display_label());
            ACTIVE_HOTKEY_ACCELERATOR().set(candidate.accelerator_string());
            return;
        }
    }
    ACTIVE_HOTKEY_LABEL().set("");
    ACTIVE_HOTKEY_ACCELERATOR().set("");
    std::fputs(
        "[brumeta] nessuna hotkey disponibile per il launcher (default e fallback entrambi occupati)\n",
        stderr);
    std::fflush(stderr);
}

std::string active_hotkey_label() {
    return ACTIVE_HOTKEY_LABEL().get();
}
std::string active_hotkey_accelerator() {
    return ACTIVE_HOTKEY_ACCELERATOR().get();
}

} // namespace brumeta::launcher
