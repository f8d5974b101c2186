#include "shelf/commands.hpp"

#include <array>

#include "platform/workspace.hpp"
#include "shelf/store.hpp"

namespace brumeta::shelf::commands {
namespace {

command::Json optional_json(const std::optional<std::string>& text) {
    return text ? command::Json(*text) : command::Json(nullptr);
}

} // namespace

command::Result list(const command::Reader& /*args*/) {
    command::Json out = command::Json::array();
    for (const auto& item : store::list()) {
        command::Json row = command::Json::object();
        row["id"] = item.id;
        row["kind"] = item.kind;
        row["content"] = optional_json(item.content);
        row["file_path"] = optional_json(item.file_path);
        out.push_back(std::move(row));
    }
    return out;
}

command::Result add_text(const command::Reader& args) {
    auto text = args.string("text");
    if (!text) {
        return std::unexpected(text.error());
    }
    return command::null_or(store::add_text(*text));
}

command::Result add_files(const command::Reader& args) {
    auto paths = args.string_array("paths");
    if (!paths) {
        return std::unexpected(paths.error());
    }
    return command::null_or(store::add_files(*paths));
}

command::Result remove(const command::Reader& args) {
    auto id = args.integer("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    return command::null_or(store::remove(*id));
}

command::Result clear(const command::Reader& /*args*/) {
    return command::null_or(store::clear());
}

command::Result reveal(const command::Reader& args) {
    auto path = args.string("path");
    if (!path) {
        return std::unexpected(path.error());
    }
    // The file manager, not a program started through a shell, gets the path: quotes,
    // newlines or a leading "-" stay part of the name.
    return command::null_or(platform::workspace::reveal_file(*path));
}

std::span<const command::Row> rows() {
    static constexpr std::array table{
        command::Row{"shelf_list", list},           command::Row{"shelf_add_text", add_text},
        command::Row{"shelf_add_files", add_files}, command::Row{"shelf_remove", remove},
        command::Row{"shelf_clear", clear},         command::Row{"shelf_reveal", reveal},
    };
    return table;
}

} // namespace brumeta::shelf::commands
