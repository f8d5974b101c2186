#include "window_manager/desktop_keys.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace brumeta::window_manager {
namespace {

// Tried with each one's default configuration: every one of them switches workspaces with
// Control+Alt+arrows.
constexpr std::array<std::string_view, 4> keeps_ctrl_alt_arrows{"openbox", "xfwm4", "metacity", "icewm"};

bool same_word(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::optional<std::string> workspace_keys_note(std::optional<std::string_view> manager) {
    if (!manager) {
        return std::nullopt;
    }
    // Some add their version after the name ("IceWM 3.3.1 (Linux ...)").
    const auto name = manager->substr(0, manager->find(' '));
    if (std::ranges::none_of(keeps_ctrl_alt_arrows,
                             [&](std::string_view known) { return same_word(name, known); })) {
        return std::nullopt;
    }
    return std::string(name) +
           " usa Ctrl+Alt+frecce per cambiare spazio di lavoro: scegli altri tasti per quelle scorciatoie.";
}

} // namespace brumeta::window_manager
