#include "clipboard/commands.hpp"

#include <array>
#include <fstream>
#include <iterator>

#include "clipboard/history_store.hpp"
#include "clipboard/module.hpp"
#include "paste/paste.hpp"
#include "windows/panels.hpp"

namespace brumeta::clipboard::commands {
namespace {

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

command::Result list(const command::Reader& args) {
    auto query = args.object("query");
    if (!query) {
        return std::unexpected(query.error());
    }
    std::string search;
    if (query->contains("search")) {
        auto text = command::Reader(args.command(), *query).string("search");
        if (!text) {
            return std::unexpected(text.error());
        }
        search = std::move(*text);
    }
    auto items = history::list(search);
    if (!items) {
        return std::unexpected(items.error());
    }
    auto out = command::Json::array();
    for (const auto& item : *items) {
        out.push_back(history::to_json(item));
    }
    return out;
}

command::Result toggle_pin(const command::Reader& args) {
    auto id = args.integer("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    auto pinned = args.boolean("pinned");
    if (!pinned) {
        return std::unexpected(pinned.error());
    }
    return command::null_or(history::set_pinned(*id, *pinned));
}

command::Result delete_item(const command::Reader& args) {
    auto id = args.integer("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    return command::null_or(history::delete_item(*id));
}

command::Result get_max_items(const command::Reader& /*args*/) {
    return command::Json(history::max_items());
}

command::Result set_max_items(const command::Reader& args) {
    auto value = args.integer("value");
    if (!value) {
        return std::unexpected(value.error());
    }
    return command::null_or(history::set_max_items(*value));
}

command::Result paste(const command::Reader& args) {
    auto id = args.integer("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    auto entry = history::read_entry(*id);
    if (!entry) {
        return std::unexpected(entry.error());
    }
    // An entry with nothing to put back (an image whose file is gone) is refused before the
    // panel goes away, rather than pasting whatever the clipboard happens to hold.
    std::optional<std::string> png;
    if (entry->kind == "image" && entry->image_path) {
        png = read_file(*entry->image_path);
        if (!png) {
            return std::unexpected("immagine non più disponibile: " + *entry->image_path);
        }
    } else if (entry->kind != "text" || !entry->content) {
        return std::unexpected("voce della cronologia senza contenuto");
    }
    windows::hide_panel(*module().panel);
    if (png) {
        paste::paste_png(*png);
    } else {
        paste::paste_text(*entry->content);
    }
    return command::Json(nullptr);
}

std::span<const command::Row> rows() {
    static constexpr std::array table{
        command::Row{"clipboard_list", list},
        command::Row{"clipboard_toggle_pin", toggle_pin},
        command::Row{"clipboard_delete", delete_item},
        command::Row{"clipboard_get_max_items", get_max_items},
        command::Row{"clipboard_set_max_items", set_max_items},
        command::Row{"clipboard_paste", paste},
    };
    return table;
}

} // namespace brumeta::clipboard::commands
