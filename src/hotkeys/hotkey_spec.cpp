#include "hotkeys/hotkey_spec.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace brumeta {
namespace {

using platform::HotkeyKey;

constexpr std::array<std::pair<std::string_view, HotkeyKey>, 22> supported_keys{{
    {"KeyC", HotkeyKey::KeyC},
    {"KeyD", HotkeyKey::KeyD},
    {"KeyE", HotkeyKey::KeyE},
    {"KeyF", HotkeyKey::KeyF},
    {"KeyG", HotkeyKey::KeyG},
    {"KeyH", HotkeyKey::KeyH},
    {"KeyI", HotkeyKey::KeyI},
    {"KeyJ", HotkeyKey::KeyJ},
    {"KeyK", HotkeyKey::KeyK},
    {"KeyN", HotkeyKey::KeyN},
    {"KeyP", HotkeyKey::KeyP},
    {"KeyS", HotkeyKey::KeyS},
    {"KeyT", HotkeyKey::KeyT},
    {"KeyU", HotkeyKey::KeyU},
    {"KeyV", HotkeyKey::KeyV},
    {"ArrowUp", HotkeyKey::ArrowUp},
    {"ArrowDown", HotkeyKey::ArrowDown},
    {"ArrowLeft", HotkeyKey::ArrowLeft},
    {"ArrowRight", HotkeyKey::ArrowRight},
    {"Space", HotkeyKey::Space},
    {"Enter", HotkeyKey::Enter},
    {"Backquote", HotkeyKey::Backquote},
}};

std::string join_parts(const HotkeySpec& spec, const std::array<std::string_view, 4>& names) {
    std::string out;
    const std::array<bool, 4> held{spec.ctrl, spec.alt, spec.shift, spec.meta};
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (held.at(i)) {
            out += names.at(i);
            out += '+';
        }
    }
    return out + spec.key;
}

} // namespace

std::optional<platform::Hotkey> HotkeySpec::to_hotkey() const {
    for (const auto& [name, k] : supported_keys) {
        if (name == key) {
            std::uint32_t mods = 0;
            mods |= alt ? platform::mod_alt : 0U;
            mods |= ctrl ? platform::mod_ctrl : 0U;
            mods |= shift ? platform::mod_shift : 0U;
            mods |= meta ? platform::mod_meta : 0U;
            return platform::Hotkey{mods, k};
        }
    }
    return std::nullopt;
}

HotkeySpec spec_of(const platform::Hotkey& hotkey) {
    HotkeySpec spec;
    spec.alt = (hotkey.modifiers & platform::mod_alt) != 0;
    spec.ctrl = (hotkey.modifiers & platform::mod_ctrl) != 0;
    spec.shift = (hotkey.modifiers & platform::mod_shift) != 0;
    spec.meta = (hotkey.modifiers & platform::mod_meta) != 0;
    for (const auto& [name, k] : supported_keys) {
        if (k == hotkey.key) {
            spec.key = name;
        }
    }
    return spec;
}

std::string HotkeySpec::accelerator_string() const {
    return join_parts(*this, {"ctrl", "alt", "shift", "cmd"});
}

std::string HotkeySpec::display_label() const {
    return join_parts(*this, {"Ctrl", "Option", "Shift", "Cmd"});
}

nlohmann::ordered_json to_json(const HotkeySpec& spec) {
    nlohmann::ordered_json j;
    j["alt"] = spec.alt;
    j["ctrl"] = spec.ctrl;
    j["shift"] = spec.shift;
    j["meta"] = spec.meta;
    j["key"] = spec.key;
    return j;
}

std::optional<HotkeySpec> hotkey_spec_from_json(const nlohmann::ordered_json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    auto key = value.find("key");
    if (key == value.end() || !key->is_string()) {
        return std::nullopt;
    }
    HotkeySpec spec;
    spec.key = key->get<std::string>();
    for (auto [name, field] : {std::pair{"alt", &spec.alt}, std::pair{"ctrl", &spec.ctrl},
                               std::pair{"shift", &spec.shift}, std::pair{"meta", &spec.meta}}) {
        auto it = value.find(name);
        if (it == value.end()) {
            continue;
        }
        if (!it->is_boolean()) {
            return std::nullopt;
        }
        *field = it->get<bool>();
    }
    return spec;
}

std::string to_json_text(const HotkeySpec& spec) {
    return to_json(spec).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<HotkeySpec> hotkey_spec_from_text(const std::string& text) {
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return hotkey_spec_from_json(parsed);
}

} // namespace brumeta
