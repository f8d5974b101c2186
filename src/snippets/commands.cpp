#include "snippets/commands.hpp"

#include <array>

#include "snippets/expansion.hpp"
#include "snippets/file_transfer.hpp"
#include "snippets/store.hpp"

namespace brumeta::snippets::commands {

command::Result list(const command::Reader& /*args*/) {
    auto all = store::list();
    if (!all) {
        return std::unexpected(all.error());
    }
    auto out = command::Json::array();
    for (const auto& s : *all) {
        out.push_back(store::to_json(s));
    }
    return out;
}

command::Result create(const command::Reader& args) {
    auto input = args.object("input");
    if (!input) {
        return std::unexpected(input.error());
    }
    const command::Reader fields(args.command(), *input);
    auto trigger = fields.string("trigger");
    if (!trigger) {
        return std::unexpected(trigger.error());
    }
    auto content = fields.string("content");
    if (!content) {
        return std::unexpected(content.error());
    }
    return command::null_or(store::create(*trigger, *content));
}

command::Result delete_snippet(const command::Reader& args) {
    auto id = args.integer("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    return command::null_or(store::delete_snippet(*id));
}

command::Result is_paused(const command::Reader& /*args*/) {
    return command::Json(expansion::is_paused());
}

command::Result export_file(const command::Reader& /*args*/) {
    return file_transfer::export_to_chosen_file();
}

command::Result import_preview(const command::Reader& /*args*/) {
    return file_transfer::preview_chosen_file();
}

command::Result import_confirm(const command::Reader& /*args*/) {
    return file_transfer::import_previewed();
}

command::Result import_cancel(const command::Reader& /*args*/) {
    file_transfer::forget_preview();
    return command::Json(nullptr);
}

std::span<const command::Row> rows() {
    static constexpr std::array table{
        command::Row{"snippets_list", list},
        command::Row{"snippets_create", create},
        command::Row{"snippets_delete", delete_snippet},
        command::Row{"snippets_is_paused", is_paused},
        // The file dialog waits for the person: off the UI loop, which runs the dialog.
        command::Row{.name = "snippets_export", .run = export_file, .runs = command::Runs::off_ui_loop},
        command::Row{
            .name = "snippets_import_preview", .run = import_preview, .runs = command::Runs::off_ui_loop},
        command::Row{"snippets_import_confirm", import_confirm},
        command::Row{"snippets_import_cancel", import_cancel},
    };
    return table;
}

} // namespace brumeta::snippets::commands
