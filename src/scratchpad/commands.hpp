// Command handlers of the dev scratchpad: each decodes its arguments and calls one tool.
#pragma once

#include <span>

#include "command/row.hpp"

namespace brumeta::scratchpad::commands {

// The module's rows of the command table.
std::span<const command::Row> rows();

command::Result json_format(const command::Reader& args);
command::Result base64_encode(const command::Reader& args);
command::Result base64_decode(const command::Reader& args);
command::Result hash(const command::Reader& args);
command::Result url_encode(const command::Reader& args);
command::Result url_decode(const command::Reader& args);
command::Result regex_test(const command::Reader& args);

} // namespace brumeta::scratchpad::commands
