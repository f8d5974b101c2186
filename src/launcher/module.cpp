#include "launcher/module.hpp"

#include <cstdio>
#include <mutex>
#include <vector>

#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/module_hotkey.hpp"
#include "launcher/apps.hpp"
#include "launcher/files.hpp"
#include "windows/panels.hpp"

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

const modules::Module& module() {
    static const modules::Module row{
        .id = module_id,
        .display_name = "Launcher",
        .command_prefix = "launcher",
        // The default here is what the settings view shows when nothing is stored, even while
        // the fallback is the registered one; nothing is logged under this prefix.
        .hotkey = hotkeys::ModuleHotkey{"launcher.hotkey", default_hotkey(), ""},
        .panel = modules::Panel{{"launcher", "brumeta", 640, 420, 0, 0, false, false, true, true, true},
                                "launcher://opened"},
        .sync = sync,
        .tray_accelerator = active_hotkey_accelerator,
        .reset_for_tests =
            [] {
                ACTIVE_HOTKEY_LABEL().set("");
                ACTIVE_HOTKEY_ACCELERATOR().set("");
                apps::reset_for_tests();
                files::reset_for_tests();
            },
    };
    return row;
}

HotkeySpec default_hotkey() {
    return HotkeySpec{false, false, false, true, "Space"};
}
HotkeySpec fallback_hotkey() {
    return HotkeySpec{true, false, false, false, "Space"};
}

void sync(bool enabled) {
    hotkey_manager::unregister_module(module_id);
    if (!enabled) {
        ACTIVE_HOTKEY_LABEL().set("");
        ACTIVE_HOTKEY_ACCELERATOR().set("");
        return;
    }
    reindex_all();
    hotkey_manager::ensure_listener();

    std::vector<HotkeySpec> candidates;
    if (auto stored = hotkeys::stored_spec(module().hotkey->setting_key)) {
        candidates.push_back(*stored);
    } else {
        candidates = {default_hotkey(), fallback_hotkey()};
    }
    for (const auto& candidate : candidates) {
        auto hotkey = candidate.to_hotkey();
        if (!hotkey) {
            continue;
        }
        auto id = hotkey_manager::register_hotkey(module_id, *hotkey,
                                                  [] { windows::toggle_panel(*module().panel); });
        if (id) {
            ACTIVE_HOTKEY_LABEL().set(candidate.display_label());
            ACTIVE_HOTKEY_ACCELERATOR().set(candidate.accelerator_string());
            return;
        }
    }
    ACTIVE_HOTKEY_LABEL().set("");
    ACTIVE_HOTKEY_ACCELERATOR().set("");
    if (const auto why = hotkey_manager::unavailable()) {
        std::fprintf(stderr, "[brumeta] nessuna hotkey per il launcher: %s\n", why->c_str());
    } else {
        std::fputs(
            "[brumeta] nessuna hotkey disponibile per il launcher (default e fallback entrambi occupati)\n",
            stderr);
    }
    std::fflush(stderr);
}

void reindex_all() {
    apps::reindex();
    files::reindex();
}

std::string active_hotkey_label() {
    return ACTIVE_HOTKEY_LABEL().get();
}
std::string active_hotkey_accelerator() {
    return ACTIVE_HOTKEY_ACCELERATOR().get();
}

} // namespace brumeta::launcher
