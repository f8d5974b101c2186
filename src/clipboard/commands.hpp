// Commands of the clipboard history (its hotkey and hide commands are generated from its row).
#pragma once

#include <span>

#include "command/row.hpp"

namespace brumeta::clipboard::commands {

// The module's rows of the command table.
std::span<const command::Row> rows();

command::Result list(const command::Reader& args);          // clipboard_list
command::Result toggle_pin(const command::Reader& args);    // clipboard_toggle_pin
command::Result delete_item(const command::Reader& args);   // clipboard_delete
command::Result get_max_items(const command::Reader& args); // clipboard_get_max_items
command::Result set_max_items(const command::Reader& args); // clipboard_set_max_items
command::Result paste(const command::Reader& args);         // clipboard_paste

// The paste queue: entries added with Shift+Enter, pasted one by one with Enter.
command::Result queue_list(const command::Reader& args);       // clipboard_queue_list
command::Result queue_add(const command::Reader& args);        // clipboard_queue_add
command::Result queue_paste_next(const command::Reader& args); // clipboard_queue_paste_next
command::Result queue_clear(const command::Reader& args);      // clipboard_queue_clear

} // namespace brumeta::clipboard::commands
