#include "clipboard/commands.hpp"

#include <array>
#include <fstream>
#include <iterator>

#include "clipboard/history_store.hpp"
#include "clipboard/module.hpp"
#include "clipboard/paste_queue.hpp"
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
    auto deleted = history::delete_item(*id);
    if (deleted) {
        paste_queue::remove(*id);
    }
    return command::null_or(deleted);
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

namespace {

// Hides the panel and pastes the entry into the application that had the focus before it.
std::expected<void, std::string> paste_entry(std::int64_t id) {
    auto entry = history::read_entry(id);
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
    return {};
}

// The queued entries, in order, as `clipboard_list` gives them; entries no longer in the
// history leave the queue.
command::Result queue_json() {
    auto out = command::Json::array();
    for (const auto id : paste_queue::ids()) {
        auto item = history::read_item(id);
        if (!item) {
            return std::unexpected(item.error());
        }
        if (*item) {
            out.push_back(history::to_json(**item));
        } else {
            paste_queue::remove(id);
        }
    }
    return out;
}

} // namespace

command::Result paste(const command::Reader& args) {
    auto id = args.integer("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    return command::null_or(paste_entry(*id));
}

command::Result queue_list(const command::Reader& /*args*/) {
    return queue_json();
}

command::Result queue_add(const command::Reader& args) {
    auto id = args.integer("id");
    if (!id) {
        return std::unexpected(id.error());
    }
    auto item = history::read_item(*id);
    if (!item) {
        return std::unexpected(item.error());
    }
    if (!*item) {
        return std::unexpected("voce non più nello storico");
    }
    paste_queue::add(*id);
    return queue_json();
}

command::Result queue_paste_next(const command::Reader& /*args*/) {
    // An entry deleted meanwhile is skipped: the next one is what the person expects.
    while (const auto id = paste_queue::take_next()) {
        auto item = history::read_item(*id);
        if (!item) {
            return std::unexpected(item.error());
        }
        if (*item) {
            return command::null_or(paste_entry(*id));
        }
    }
    return std::unexpected("la coda da incollare è vuota");
}

command::Result queue_clear(const command::Reader& /*args*/) {
    paste_queue::clear();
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
        command::Row{"clipboard_queue_list", queue_list},
        command::Row{"clipboard_queue_add", queue_add},
        command::Row{"clipboard_queue_paste_next", queue_paste_next},
        command::Row{"clipboard_queue_clear", queue_clear},
    };
    return table;
}

} // namespace brumeta::clipboard::commands
