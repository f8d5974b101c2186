#include "window_manager/actions.hpp"

#include <algorithm>
#include <string>

namespace brumeta::window_manager {
namespace {

constexpr std::array<std::string_view, actions.size()> default_keys{
    "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "KeyU",  "KeyI",      "KeyJ",
    "KeyK",      "KeyD",       "KeyF",    "KeyG",      "Enter", "Backquote",
};

constexpr std::array<std::string_view, actions.size()> descriptions{
    "Finestra nella metà sinistra",
    "Finestra nella metà destra",
    "Finestra nella metà superiore",
    "Finestra nella metà inferiore",
    "Finestra nell'angolo in alto a sinistra",
    "Finestra nell'angolo in alto a destra",
    "Finestra nell'angolo in basso a sinistra",
    "Finestra nell'angolo in basso a destra",
    "Finestra nel terzo sinistro",
    "Finestra nel terzo centrale",
    "Finestra nel terzo destro",
    "Finestra a tutto schermo",
    "Finestra successiva della stessa applicazione",
};

} // namespace

bool is_action(std::string_view name) {
    return std::ranges::find(actions, name) != actions.end();
}

std::string_view description_of(std::string_view action) {
    const auto it = std::ranges::find(actions, action);
    return it == actions.end() ? action : descriptions[static_cast<std::size_t>(it - actions.begin())];
}

std::optional<HotkeySpec> default_for(std::string_view action) {
    const auto it = std::ranges::find(actions, action);
    if (it == actions.end()) {
        return std::nullopt;
    }
    const auto key = default_keys[static_cast<std::size_t>(it - actions.begin())];
    return HotkeySpec{.alt = true, .ctrl = true, .shift = false, .meta = false, .key = std::string(key)};
}

} // namespace brumeta::window_manager
