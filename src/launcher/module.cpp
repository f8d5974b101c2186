#include "launcher/module.hpp"

#include <array>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <vector>

#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/hotkey_states.hpp"
#include "hotkeys/module_hotkey.hpp"
#include "launcher/apps.hpp"
#include "launcher/commands.hpp"
#include "launcher/files.hpp"
#include "launcher/usage_store.hpp"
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
    static constexpr std::array<std::string_view, 5> keys{"Space", "ArrowLeft", "ArrowRight", "Enter",
                                                          "Backquote"};
    static const modules::Module row{
        .id = module_id,
        .display_name = "Launcher",
        .command_prefix = "launcher",
        // The default here is what the settings view shows when nothing is stored, even while
        // the fallback is the registered one.
        .hotkey = default_hotkey(),
        .offered_keys = keys,
        .panel = platform::shell::WindowSpec{.label = "launcher",
                                             .title = "brumeta",
                                             .width = 640,
                                             .height = 420,
                                             .transparent = true,
                                             .always_on_top = true,
                                             .hide_on_focus_loss = true},
        .commands = commands::rows(),
        .schema = usage_store::schema,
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
    return HotkeySpec{.meta = true, .key = "Space"};
}
HotkeySpec fallback_hotkey() {
    return HotkeySpec{.alt = true, .key = "Space"};
}

void sync(bool enabled) {
    hotkey_manager::unregister_module(module_id);
    if (!enabled) {
        ACTIVE_HOTKEY_LABEL().set("");
        ACTIVE_HOTKEY_ACCELERATOR().set("");
        hotkeys::record_module(module_id, {});
        return;
    }
    // The home folder can take seconds to walk: not on the UI loop.
    apps::reindex();
    files::reindex_in_background();
    hotkey_manager::ensure_listener();

    std::vector<HotkeySpec> candidates;
    if (auto stored = hotkeys::stored_spec(modules::hotkey_setting_key(module()))) {
        candidates.push_back(*stored);
    } else {
        candidates = {default_hotkey(), fallback_hotkey()};
    }
    // When nothing registers, the record names the first candidate (the one the settings view
    // shows) with the reason it was refused.
    std::optional<std::string> first_refusal;
    for (const auto& candidate : candidates) {
        auto hotkey = candidate.to_hotkey();
        if (!hotkey) {
            first_refusal = first_refusal.value_or(hotkeys::unsupported_key_reason);
            continue;
        }
        auto id = hotkey_manager::register_hotkey(module_id, *hotkey,
                                                  [] { windows::toggle_panel(*module().panel); });
        if (id) {
            ACTIVE_HOTKEY_LABEL().set(candidate.display_label());
            ACTIVE_HOTKEY_ACCELERATOR().set(candidate.accelerator_string());
            hotkeys::record_module(module_id,
                                   {hotkeys::attempt(module_id, std::nullopt, candidate, std::nullopt)});
            return;
        }
        first_refusal = first_refusal.value_or(id.error());
    }
    hotkeys::record_module(module_id,
                           {hotkeys::attempt(module_id, std::nullopt, candidates.front(), first_refusal)});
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
