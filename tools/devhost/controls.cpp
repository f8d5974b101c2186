#include "controls.hpp"

#include <array>
#include <chrono>
#include <filesystem>
#include <utility>

#include <openssl/evp.h>

#include "command/args.hpp"
#include "hotkeys/hotkey_manager.hpp"
#include "hotkeys/hotkey_spec.hpp"
#include "launcher/files.hpp"
#include "platform/fake/controls.hpp"
#include "shelf/store.hpp"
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

Result opened(const Json& /*args*/) {
    return Json(fake::workspace::opened_addresses());
}

// Waits for the launcher's file index from the walk asked for last (switching the module on
// walks the home folder in the background); true once it is in.
Result launcher_index(const Json& /*args*/) {
    return Json(launcher::files::wait_for_index(std::chrono::seconds(30)));
}

Result applications(const Json& args) {
    if (!args.is_object() || !args.contains("apps") || !args["apps"].is_array()) {
        return std::unexpected("comando devhost.applications: argomento 'apps' mancante o non un array");
    }
    std::vector<platform::applications::Application> apps;
    for (const auto& app : args["apps"]) {
        Reader r("devhost.applications", app);
        auto name = r.string("name");
        auto path = r.string("path");
        if (!name || !path) {
            return std::unexpected(!name ? name.error() : path.error());
        }
        apps.push_back({.name = *name, .path = *path});
    }
    fake::applications::set_installed(std::move(apps));
    return Json(nullptr);
}

// {"path": P} answers the next file dialog with P; {"path": null} (or none) cancels it.
Result file_chooser(const Json& args) {
    if (args.is_object() && args.contains("path") && args["path"].is_string()) {
        fake::file_chooser::answer_next(std::filesystem::path(args["path"].get<std::string>()));
    } else {
        fake::file_chooser::answer_next(std::nullopt);
    }
    return Json(nullptr);
}

std::optional<std::string> base64_decode(const std::string& text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as data.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it) {
        ++padding;
    }
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

std::string base64_encode(const std::string& bytes) {
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Another application copies: {"text"?, "png_base64"?, "types"?}. Without "types" the item
// offers UTF8_STRING and/or image/png for what it carries.
Result clipboard_set(const Json& args) {
    const Reader r("devhost.clipboard_set", args);
    fake::pasteboard::Item item;
    if (args.contains("text")) {
        auto text = r.string("text");
        if (!text) {
            return std::unexpected(text.error());
        }
        item.text = *text;
        item.types.emplace_back("UTF8_STRING");
    }
    if (args.contains("png_base64")) {
        auto encoded = r.string("png_base64");
        if (!encoded) {
            return std::unexpected(encoded.error());
        }
        item.png = base64_decode(*encoded);
        if (!item.png) {
            return std::unexpected("devhost.clipboard_set: png_base64 non è Base64 valido");
        }
        item.types.emplace_back("image/png");
    }
    if (args.contains("types")) {
        auto types = r.string_array("types");
        if (!types) {
            return std::unexpected(types.error());
        }
        item.types = *types;
    }
    fake::pasteboard::copy(std::move(item));
    return Json(nullptr);
}

Result clipboard(const Json& /*args*/) {
    auto item = fake::pasteboard::contents();
    return Json{{"types", item.types},
                {"text", item.text ? Json(*item.text) : Json(nullptr)},
                {"png_base64", item.png ? Json(base64_encode(*item.png)) : Json(nullptr)}};
}

// {"keys": [...]}: a string types its characters, {"key": "erase"} and {"key": "reset"} the
// other two events of the key stream.
Result type_keys(const Json& args) {
    auto raw = Reader("devhost.type", args).raw();
    if (!raw.is_object() || !raw.contains("keys") || !raw["keys"].is_array()) {
        return std::unexpected(
            "devhost.type: atteso {\"keys\": [testo digitato o {\"key\": \"erase\"|\"reset\"}]}");
    }
    using platform::keyboard::Typed;
    std::vector<Typed> events;
    for (const auto& item : raw["keys"]) {
        if (item.is_string()) {
            auto typed = fake::keyboard::characters(item.get<std::string>());
            events.insert(events.end(), typed.begin(), typed.end());
        } else if (item == Json{{"key", "erase"}}) {
            events.push_back(Typed::erase());
        } else if (item == Json{{"key", "reset"}}) {
            events.push_back(Typed::reset());
        } else {
            return std::unexpected("devhost.type: tasto non valido: " + item.dump());
        }
    }
    return null_or(fake::keyboard::type(events));
}

Result posted_keys(const Json& /*args*/) {
    auto out = Json::array();
    for (const auto& key : fake::keyboard::posted()) {
        out.push_back({{"code", key.code}, {"command", key.command}, {"shift", key.shift}});
    }
    return out;
}

namespace fa = platform::fake::accessibility;

std::expected<platform::Rect, std::string> rect_arg(std::string_view command, const Json& value,
                                                    const char* what) {
    const auto bad = [&] {
        return std::unexpected("comando " + std::string(command) + ": '" + what +
                               "' deve essere un oggetto con x, y, w, h numerici");
    };
    if (!value.is_object()) {
        return bad();
    }
    platform::Rect r;
    const std::pair<const char*, double*> fields[] = {
        {"x", &r.x}, {"y", &r.y}, {"w", &r.width}, {"h", &r.height}};
    for (const auto& [name, field] : fields) {
        if (!value.contains(name) || !value[name].is_number()) {
            return bad();
        }
        *field = value[name].get<double>();
    }
    return r;
}

Json rect_json(const platform::Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"w", r.width}, {"h", r.height}};
}

// Sets the fake desktop of other applications' windows.
Result ax(const Json& args) {
    constexpr std::string_view name = "devhost.ax";
    const auto bad = [&](const std::string& what) { return std::unexpected("comando devhost.ax: " + what); };
    if (!args.is_object() || !args.contains("apps") || !args["apps"].is_array()) {
        return bad("'apps' deve essere un array");
    }
    fa::Desktop desktop;
    for (const auto& app : args["apps"]) {
        if (!app.is_object() || !app.contains("pid") || !app["pid"].is_number_integer() ||
            !app.contains("bundle_id") || !app["bundle_id"].is_string()) {
            return bad("ogni app ha 'pid' intero e 'bundle_id' testo");
        }
        fa::App out{.pid = app["pid"].get<std::int32_t>(),
                    .app_id = app["bundle_id"].get<std::string>(),
                    .windows = {}};
        for (const auto& w : app.value("windows", Json::array())) {
            if (!w.is_object()) {
                return bad("ogni finestra e' un oggetto");
            }
            fa::Window window;
            if (w.contains("title") && !w["title"].is_null()) {
                if (!w["title"].is_string()) {
                    return bad("'title' deve essere testo o null");
                }
                window.title = w["title"].get<std::string>();
            }
            if (w.contains("frame") && !w["frame"].is_null()) {
                auto frame = rect_arg(name, w["frame"], "frame");
                if (!frame) {
                    return std::unexpected(frame.error());
                }
                window.frame = *frame;
            }
            out.windows.push_back(std::move(window));
        }
        desktop.apps.push_back(std::move(out));
    }
    if (args.contains("focused") && !args["focused"].is_null()) {
        const auto& f = args["focused"];
        if (!f.is_array() || f.size() != 2 || !f[0].is_number_integer() || !f[1].is_number_unsigned()) {
            return bad("'focused' deve essere [pid, indice] o null");
        }
        const auto pid = f[0].get<std::int32_t>();
        const auto index = f[1].get<std::size_t>();
        bool found = false;
        for (std::size_t a = 0; a < desktop.apps.size() && !found; ++a) {
            if (desktop.apps[a].pid == pid && index < desktop.apps[a].windows.size()) {
                desktop.focused = fa::WindowIndex{.app = a, .window = index};
                found = true;
            }
        }
        if (!found) {
            return bad("nessuna finestra " + f.dump());
        }
    }
    std::optional<platform::Rect> display;
    if (args.contains("display") && !args["display"].is_null()) {
        auto r = rect_arg(name, args["display"], "display");
        if (!r) {
            return std::unexpected(r.error());
        }
        display = *r;
    }
    fa::set_desktop(std::move(desktop));
    fa::set_work_area(display);
    return Json(nullptr);
}

// The fake desktop now: every window's title and frame, and which one has focus.
Result ax_frames(const Json& /*args*/) {
    const auto desktop = fa::desktop();
    auto apps = Json::array();
    for (const auto& app : desktop.apps) {
        auto windows = Json::array();
        for (const auto& w : app.windows) {
            windows.push_back({{"title", w.title ? Json(*w.title) : Json(nullptr)},
                               {"frame", w.frame ? rect_json(*w.frame) : Json(nullptr)}});
        }
        apps.push_back({{"pid", app.pid}, {"bundle_id", app.app_id}, {"windows", windows}});
    }
    Json focused = nullptr;
    if (desktop.focused) {
        focused = Json::array({desktop.apps[desktop.focused->app].pid, desktop.focused->window});
    }
    return Json{{"apps", apps}, {"focused", focused}};
}

Result tray_host(const Json& args) {
    auto available = Reader("devhost.tray_host", args).boolean("available");
    if (!available) {
        return std::unexpected(available.error());
    }
    fake::tray::set_host(*available);
    return Json(nullptr);
}

Result session(const Json& args) {
    auto wayland = Reader("devhost.session", args).boolean("wayland");
    if (!wayland) {
        return std::unexpected(wayland.error());
    }
    fake::session::set_wayland(*wayland);
    if (const auto wm = args.find("window_manager"); wm != args.end()) {
        if (!wm->is_null() && !wm->is_string()) {
            return std::unexpected("devhost.session: window_manager deve essere un testo o null");
        }
        fake::session::set_window_manager(wm->is_string() ? std::optional(wm->get<std::string>())
                                                          : std::nullopt);
    }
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

// The shelf's clock stands at {"seconds": seconds since the epoch} from now on; null gives it
// back to the system clock.
Result shelf_clock(const Json& args) {
    const auto it = args.find("seconds");
    if (it == args.end() || it->is_null()) {
        shelf::store::set_clock(nullptr);
        return Json(nullptr);
    }
    if (!it->is_number_integer()) {
        return std::unexpected("devhost.shelf_clock: \"seconds\" deve essere un intero o null");
    }
    const std::chrono::system_clock::time_point at{std::chrono::seconds(it->get<std::int64_t>())};
    shelf::store::set_clock([at] { return at; });
    return Json(nullptr);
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
    Control{"devhost.opened", opened},
    Control{"devhost.applications", applications},
    Control{"devhost.file_chooser", file_chooser},
    Control{"devhost.launcher_index", launcher_index},
    Control{"devhost.clipboard_set", clipboard_set},
    Control{"devhost.clipboard", clipboard},
    Control{"devhost.shelf_clock", shelf_clock},
    Control{"devhost.type", type_keys},
    Control{"devhost.posted_keys", posted_keys},
    Control{"devhost.ax", ax},
    Control{"devhost.ax_frames", ax_frames},
    Control{"devhost.tray_host", tray_host},
    Control{"devhost.session", session},
    Control{"devhost.notifications", notifications},
    Control{"devhost.tasks", tasks},
    Control{"devhost.task_failure", task_failure},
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
