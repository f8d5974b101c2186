#include "hotkeys/hotkey_states.hpp"

#include <algorithm>
#include <mutex>
#include <utility>

#include "events/events.hpp"
#include "hotkeys/hotkey_manager.hpp"
#include "platform/hotkey_facility.hpp"

namespace brumeta::hotkeys {
namespace {

struct ModuleStates {
    std::string module;
    std::vector<HotkeyState> states;
};

struct States {
    std::mutex mutex;
    // A module keeps its place once recorded, also while it holds nothing, so the order stays
    // the registry's when modules are switched off and on.
    std::vector<ModuleStates> by_module;
};

States& STATES() {
    // Never destroyed: detached threads may still use it while the process exits.
    static auto& s = *new States;
    return s;
}

std::vector<HotkeyState> flatten_locked(const States& s) {
    std::vector<HotkeyState> out;
    for (const auto& m : s.by_module) {
        out.insert(out.end(), m.states.begin(), m.states.end());
    }
    return out;
}

} // namespace

nlohmann::ordered_json to_json(const HotkeyState& state) {
    nlohmann::ordered_json out;
    out["module"] = state.module;
    out["action"] = state.action ? nlohmann::ordered_json(*state.action) : nlohmann::ordered_json(nullptr);
    out["accelerator"] = state.accelerator;
    out["active"] = state.active;
    out["reason"] = state.reason ? nlohmann::ordered_json(*state.reason) : nlohmann::ordered_json(nullptr);
    const bool desktop_assigns = platform::hotkey_facility::desktop_assigns_keys();
    out["desktop_assigns"] = desktop_assigns;
    const auto trigger =
        desktop_assigns ? platform::hotkey_facility::assigned_trigger(state.shortcut_id) : std::nullopt;
    out["trigger"] = trigger ? nlohmann::ordered_json(*trigger) : nlohmann::ordered_json(nullptr);
    return out;
}

nlohmann::ordered_json to_json(const std::vector<HotkeyState>& states) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& s : states) {
        out.push_back(to_json(s));
    }
    return out;
}

HotkeyState attempt(std::string_view module, std::optional<std::string_view> action, const HotkeySpec& spec,
                    std::optional<std::string> refusal) {
    HotkeyState state{
        .module = std::string(module),
        .action = action ? std::optional<std::string>(std::string(*action)) : std::nullopt,
        .accelerator = spec.accelerator_string(),
        .active = !refusal.has_value(),
        .reason = std::nullopt,
        .shortcut_id = {},
    };
    state.reason = std::move(refusal);
    if (action) {
        state.shortcut_id = std::string(*action);
    } else if (const auto hotkey = spec.to_hotkey();
               hotkey && platform::hotkey_facility::desktop_assigns_keys()) {
        state.shortcut_id = hotkey_manager::label_for(state.module, *hotkey).id;
    }
    return state;
}

void record_module(std::string_view module, std::vector<HotkeyState> states) {
    std::vector<HotkeyState> now;
    {
        auto& s = STATES();
        std::scoped_lock lock(s.mutex);
        auto it = std::ranges::find(s.by_module, module, &ModuleStates::module);
        if (it == s.by_module.end()) {
            if (states.empty()) {
                s.by_module.push_back({std::string(module), {}});
                return;
            }
            it = s.by_module.insert(s.by_module.end(), ModuleStates{std::string(module), {}});
        }
        if (it->states == states) {
            return;
        }
        it->states = std::move(states);
        now = flatten_locked(s);
    }
    events::emit(states_changed_event, to_json(now));
}

void watch_assigned_triggers() {
    platform::hotkey_facility::watch_assigned_triggers(
        [] { events::emit(states_changed_event, to_json(states())); });
}

std::vector<HotkeyState> states() {
    auto& s = STATES();
    std::scoped_lock lock(s.mutex);
    return flatten_locked(s);
}

void reset_states_for_tests() {
    auto& s = STATES();
    std::scoped_lock lock(s.mutex);
    s.by_module.clear();
}

} // namespace brumeta::hotkeys
