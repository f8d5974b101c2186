#include "window_manager/commands.hpp"

#include <array>

#include "db/settings.hpp"
#include "modules/registry.hpp"
#include "platform/session.hpp"
#include "window_manager/actions.hpp"
#include "window_manager/desktop_keys.hpp"
#include "window_manager/layout_transfer.hpp"
#include "window_manager/layouts.hpp"
#include "window_manager/module.hpp"

namespace brumeta::window_manager::commands {

command::Result list_hotkeys(const command::Reader& /*args*/) {
    auto out = command::Json::array();
    for (const auto action : actions) {
        out.push_back({{"action", std::string(action)}, {"hotkey", to_json(hotkey_for(action))}});
    }
    return out;
}

command::Result set_hotkey(const command::Reader& args) {
    auto action = args.string("action");
    if (!action) {
        return std::unexpected(action.error());
    }
    auto spec = args.hotkey_spec("spec");
    if (!spec) {
        return std::unexpected(spec.error());
    }
    if (!is_action(*action)) {
        return std::unexpected("azione sconosciuta: " + *action);
    }
    if (auto stored = db::write_setting(hotkey_setting_key(*action), to_json_text(*spec)); !stored) {
        return std::unexpected(stored.error());
    }
    sync(modules::is_enabled(module().id));
    return command::Json(nullptr);
}

command::Result save_layout(const command::Reader& args) {
    auto name = args.string("name");
    if (!name) {
        return std::unexpected(name.error());
    }
    return command::null_or(layouts::save(*name));
}

command::Result apply_layout(const command::Reader& args) {
    auto id = args.integer("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    return command::null_or(layouts::apply(*id));
}

command::Result delete_layout(const command::Reader& args) {
    auto id = args.integer("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    return command::null_or(layouts::delete_layout(*id));
}

command::Result list_layouts(const command::Reader& /*args*/) {
    auto infos = layouts::list();
    if (!infos) {
        return std::unexpected(infos.error());
    }
    auto out = command::Json::array();
    for (const auto& info : *infos) {
        out.push_back(layouts::to_json(info));
    }
    return out;
}

command::Result desktop_keys_note(const command::Reader& /*args*/) {
    const auto manager = platform::session::window_manager_name();
    if (auto note = workspace_keys_note(manager ? std::optional<std::string_view>(*manager) : std::nullopt)) {
        return command::Json(*note);
    }
    return command::Json(nullptr);
}

namespace {

command::Result export_layouts(const command::Reader& /*args*/) {
    return layout_transfer::export_to_chosen_file();
}

command::Result import_layouts_preview(const command::Reader& /*args*/) {
    return layout_transfer::preview_chosen_file();
}

command::Result import_layouts_confirm(const command::Reader& /*args*/) {
    return layout_transfer::import_previewed();
}

command::Result import_layouts_cancel(const command::Reader& /*args*/) {
    layout_transfer::forget_preview();
    return command::Json(nullptr);
}

} // namespace

std::span<const command::Row> rows() {
    static constexpr std::array table{
        command::Row{"wm_list_hotkeys", list_hotkeys},
        command::Row{"wm_set_hotkey", set_hotkey},
        // They wait on the desktop (a listing, frames settling): off the UI loop.
        command::Row{.name = "wm_save_layout", .run = save_layout, .runs = command::Runs::off_ui_loop},
        command::Row{.name = "wm_apply_layout", .run = apply_layout, .runs = command::Runs::off_ui_loop},
        command::Row{"wm_delete_layout", delete_layout},
        command::Row{"wm_desktop_keys_note", desktop_keys_note},
        command::Row{"wm_list_layouts", list_layouts},
        // The file dialog waits for the person: off the UI loop, which runs the dialog.
        command::Row{.name = "wm_layouts_export", .run = export_layouts, .runs = command::Runs::off_ui_loop},
        command::Row{.name = "wm_layouts_import_preview",
                     .run = import_layouts_preview,
                     .runs = command::Runs::off_ui_loop},
        command::Row{"wm_layouts_import_confirm", import_layouts_confirm},
        command::Row{"wm_layouts_import_cancel", import_layouts_cancel},
    };
    return table;
}

} // namespace brumeta::window_manager::commands
