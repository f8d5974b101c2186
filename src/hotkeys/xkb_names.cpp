#include "hotkeys/xkb_names.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace brumeta::hotkeys {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> named_keys{{
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"Space", "space"},
    {"Enter", "Return"},
    {"Backquote", "grave"},
}};

struct ModifierNames {
    std::string_view ctrl, alt, shift, logo;
};

std::optional<std::string> joined(const HotkeySpec& spec, const ModifierNames& names) {
    auto key = xkb_key_name(spec.key);
    if (!key) {
        return std::nullopt;
    }
    std::string out;
    for (const auto& [held, name] : {std::pair{spec.ctrl, names.ctrl}, std::pair{spec.alt, names.alt},
                                     std::pair{spec.shift, names.shift}, std::pair{spec.meta, names.logo}}) {
        if (held) {
            out.append(name).push_back('+');
        }
    }
    return out + *key;
}

} // namespace

std::optional<std::string> xkb_key_name(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") &&
        std::isupper(static_cast<unsigned char>(code[3])) != 0) {
        return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(code[3]))));
    }
    for (const auto& [from, to] : named_keys) {
        if (from == code) {
            return std::string(to);
        }
    }
    return std::nullopt;
}

std::optional<std::string> sway_binding(const HotkeySpec& spec) {
    return joined(spec, {"Ctrl", "Alt", "Shift", "Mod4"});
}

std::optional<std::string> portal_trigger(const HotkeySpec& spec) {
    return joined(spec, {"CTRL", "ALT", "SHIFT", "LOGO"});
}

std::string readable_binding(const HotkeySpec& spec) {
    auto text = joined(spec, {"Ctrl", "Alt", "Shift", "Super"});
    if (!text) {
        return spec.key;
    }
    // A lone letter reads better in capitals, as printed on the key.
    if (text->size() >= 1 && std::islower(static_cast<unsigned char>(text->back())) != 0 &&
        (text->size() == 1 || (*text)[text->size() - 2] == '+')) {
        text->back() = static_cast<char>(std::toupper(static_cast<unsigned char>(text->back())));
    }
    return *text;
}

} // namespace brumeta::hotkeys
