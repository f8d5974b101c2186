// One row of the command table: the name the views invoke and its handler.
#pragma once

#include <string_view>

#include "command/args.hpp"

namespace brumeta::command {

struct Row {
    std::string_view name;
    Handler run;
};

} // namespace brumeta::command
