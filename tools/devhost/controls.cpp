#include "controls.hpp"

#include <array>

#include "command/args.hpp"
#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/hotkey_spec.hpp"
#include "platform/fake/controls.hpp"
#include "tray/menu.hpp"
#include "windows/windows.hpp"

namespace brumeta::devhost {
namespace {

namespace fake = platform::fake;
using command::Reader;
using Result = std::expected<Json, std::string>;

using command::null_or;

std::expected<platform::Hotkey, std::string> hotkey_arg(std::string_view command, const Json& args) {
    auto spec = Reader(command, args).hotkey_spec("spec");
    if (!spec) {
        return std::unexpected(spec.error());
    }
    auto hotkey = spec->to_hotkey();
    if (!hotkey) {
        return std::unexpected("tasto non supportato: " + spec->key);
    }
    return *hotkey;
}

Result press(const Json& args) {
    auto hotkey = hotkey_arg("devhost.press", args);
    if (!hotkey) {
        return std::unexpected(hotkey.error());
    }
    return null_or(fake::hotkeys::press(*hotkey));
}

Result occupy(const Json& args) {
    auto hotkey = hotkey_arg("devhost.occupy", args);
    if (!hotkey) {
        return std::unexpected(hotkey.error());
    }
    fake::hotkeys::occupy(*hotkey);
    return Json(nullptr);
}

Result hotkeys(const Json& /*args*/) {
    auto out = Json::array();
    for (const auto& r : hotkey_manager::registrations()) {
        out.push_back({{"module", r.module}, {"accelerator", spec_of(r.hotkey).accelerator_string()}});
    }
    return out;
}

Result windows_state(const Json& /*args*/) {
    auto states = fake::shell::windows();
    Json out = Json::object();
    for (const auto& w : windows::table()) {
        const auto& st = states[w.label];
        out[w.label] = {{"visible", st.visible}, {"focused", st.focused}};
    }
    return out;
}

Result window_log(const Json& /*args*/) {
    return Json(fake::shell::window_log());
}

Result window_event(const Json& args) {
    Reader r("devhost.window_event", args);
    auto label = r.string("label");
    if (!label) {
        return std::unexpected(label.error());
    }
    auto event = r.string("event");
    if (!event) {
        return std::unexpected(event.error());
    }
    platform::shell::WindowEvent kind{};
    if (*event == "focus_lost") {
        kind = platform::shell::WindowEvent::focus_lost;
    } else if (*event == "close_requested") {
        kind = platform::shell::WindowEvent::close_requested;
    } else {
        return std::unexpected("evento di finestra sconosciuto: " + *event);
    }
    fake::shell::window_event(*label, kind);
    return Json(nullptr);
}

std::expected<double, std::string> number(std::string_view command, const Json& args, const char* name) {
    if (!args.is_object() || !args.contains(name) || !args[name].is_number()) {
        return std::unexpected("comando " + std::string(command) + ": argomento '" + name +
                               "' mancante o non numerico");
    }
    return args[name].get<double>();
}

Result click(const Json& args) {
    auto x = number("devhost.click", args, "x");
    auto y = number("devhost.click", args, "y");
    if (!x || !y) {
        return std::unexpected(!x ? x.error() : y.error());
    }
    fake::click_outside::click({*x, *y});
    return Json(nullptr);
}

Result display(const Json& args) {
    auto w = number("devhost.display", args, "width");
    auto h = number("devhost.display", args, "height");
    auto s = number("devhost.display", args, "scale");
    if (!w || !h || !s) {
        return std::unexpected(!w ? w.error() : (!h ? h.error() : s.error()));
    }
    if (*w <= 0 || *h <= 0 || *s <= 0) {
        return std::unexpected("devhost.display: larghezza, altezza e scala devono essere positive");
    }
    fake::shell::set_display(*w, *h, *s);
    return Json(nullptr);
}

Result tray(const Json& /*args*/) {
    auto icon = fake::tray::icon(tray::icon_id);
    if (!icon) {
        return std::unexpected("icona del tray assente");
    }
    auto menu = Json::array();
    for (const auto& item : icon->menu) {
        if (item.separator) {
            menu.push_back({{"separator", true}});
            continue;
        }
        menu.push_back({{"id", item.id},
                        {"label", item.label},
                        {"enabled", item.enabled},
                        {"accelerator", item.accelerator ? Json(*item.accelerator) : Json(nullptr)}});
    }
    return Json{{"title", icon->title ? Json(*icon->title) : Json(nullptr)}, {"menu", menu}};
}

Result tray_select(const Json& args) {
    auto id = Reader("devhost.tray_select", args).string("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    if (!fake::tray::select(tray::icon_id, *id)) {
        return std::unexpected("voce di menu assente o disattivata: " + *id);
    }
    return Json(nullptr);
}

Result accessibility(const Json& args) {
    auto granted = Reader("devhost.accessibility", args).boolean("granted");
    if (!granted) {
        return std::unexpected(granted.error());
    }
    fake::accessibility::set_trusted(*granted);
    return Json(nullptr);
}

Result notifications(const Json& /*args*/) {
    Json out = Json::array();
    for (const auto& shown : fake::notify::shown()) {
        out.push_back(Json{{"title", shown.title}, {"body", shown.body}});
    }
    return out;
}

Result tasks(const Json& /*args*/) {
    Json out = Json::array();
    for (const auto& title : fake::task_store::tasks()) {
        out.push_back(title);
    }
    return out;
}

Result task_failure(const Json& args) {
    const auto it = args.find("error");
    if (it == args.end() || it->is_null()) {
        fake::task_store::fail(std::nullopt);
        return Json(nullptr);
    }
    if (!it->is_string()) {
        return std::unexpected("devhost.task_failure: \"error\" deve essere un testo o null");
    }
    fake::task_store::fail(it->get<std::string>());
    return Json(nullptr);
}

Result opened(const Json& /*args*/) {
    Json out = Json::array();
    for (const auto& address : fake::workspace::opened_addresses()) {
        out.push_back(address);
    }
    return out;
}

struct Control {
    std::string_view name;
    Result (*run)(const Json&);
};

constexpr std::array controls{
    Control{"devhost.press", press},
    Control{"devhost.hotkeys", hotkeys},
    Control{"devhost.occupy", occupy},
    Control{"devhost.windows", windows_state},
    Control{"devhost.window_log", window_log},
    Control{"devhost.window_event", window_event},
    Control{"devhost.click", click},
    Control{"devhost.display", display},
    Control{"devhost.tray", tray},
    Control{"devhost.tray_select", tray_select},
    Control{"devhost.accessibility", accessibility},
    Control{"devhost.notifications", notifications},
    Control{"devhost.tasks", tasks},
    Control{"devhost.task_failure", task_failure},
    Control{"devhost.opened", opened},
};

} // namespace

std::vector<std::string_view> control_names() {
    std::vector<std::string_view> out;
    for (const auto& c : controls) {
        out.push_back(c.name);
    }
    return out;
}

std::optional<std::expected<Json, std::string>> run_control(std::string_view name, const Json& args) {
    for (const auto& c : controls) {
        if (c.name == name) {
            return c.run(args);
        }
    }
    return std::nullopt;
}

} // namespace brumeta::devhost
