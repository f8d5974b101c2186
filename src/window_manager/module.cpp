#include "window_manager/module.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/session_limits.hpp"
#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/hotkey_states.hpp"
#include "hotkeys/module_hotkey.hpp"
#include "permissions/permissions.hpp"
#include "window_manager/actions.hpp"
#include "window_manager/commands.hpp"
#include "window_manager/layouts.hpp"
#include "window_manager/snap.hpp"

namespace brumeta::window_manager {
namespace {
constexpr const char* module_id = "window_manager";

std::span<const modules::Action> described_actions() {
    static const auto rows = [] {
        std::array<modules::Action, actions.size()> out{};
        for (std::size_t i = 0; i < actions.size(); ++i) {
            out[i] = {.name = actions[i], .description = description_of(actions[i])};
        }
        return out;
    }();
    return rows;
}

} // namespace

const modules::Module& module() {
    static constexpr std::array<std::string_view, 13> keys{
        "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "KeyU",  "KeyI",     "KeyJ",
        "KeyK",      "KeyD",       "KeyF",    "KeyG",      "Enter", "Backquote"};
    static const modules::Module row{
        .id = module_id,
        .display_name = "Window Manager",
        .actions = described_actions(),
        .action_hotkey = hotkey_for,
        .run_action = handle_action,
        .offered_keys = keys,
        .commands = commands::rows(),
        .schema = layouts::schema,
        .sync = sync,
    };
    return row;
}

std::string hotkey_setting_key(std::string_view action) {
    return "window_manager.hotkey." + std::string(action);
}

HotkeySpec hotkey_for(std::string_view action) {
    if (auto stored = hotkeys::stored_spec(hotkey_setting_key(action))) {
        return *stored;
    }
    return default_for(action).value_or(HotkeySpec{});
}

void sync(bool enabled) {
    hotkey_manager::unregister_module(module_id);
    if (!enabled) {
        hotkeys::record_module(module_id, {});
        return;
    }
    // A session where no program may move windows is no missing permission: say what it is.
    if (const auto unavailable = desktop::window_control_unavailable()) {
        std::fprintf(stderr, "[brumeta] Window Manager %s\n", unavailable->c_str());
        std::fflush(stderr);
    } else if (!permissions::accessibility_granted()) {
        std::fputs("[brumeta] Window Manager attivo ma Accessibility non concesso: le hotkey di snap non "
                   "funzioneranno finche' il permesso non viene dato.\n",
                   stderr);
        std::fflush(stderr);
    }
    hotkey_manager::ensure_listener();
    std::vector<hotkeys::HotkeyState> states;
    for (const auto action : actions) {
        const auto spec = hotkey_for(action);
        const auto hotkey = spec.to_hotkey();
        if (!hotkey) {
            states.push_back(hotkeys::attempt(module_id, action, spec, hotkeys::unsupported_key_reason));
            continue;
        }
        auto id = hotkey_manager::register_hotkey(module_id, *hotkey, [name = std::string(action)] {
            if (auto done = handle_action(name); !done) {
                std::fprintf(stderr, "[brumeta] %s: %s\n", name.c_str(), done.error().c_str());
                std::fflush(stderr);
            }
        });
        std::optional<std::string> refusal;
        if (!id) {
            std::fprintf(stderr, "[brumeta] hotkey non registrabile per %.*s: %s\n",
                         static_cast<int>(action.size()), action.data(), id.error().c_str());
            std::fflush(stderr);
            refusal = id.error();
        }
        states.push_back(hotkeys::attempt(module_id, action, spec, std::move(refusal)));
    }
    hotkeys::record_module(module_id, std::move(states));
}

} // namespace brumeta::window_manager
