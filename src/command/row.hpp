// One row of the command table: the name the views invoke, its handler and how it is run.
#pragma once

#include <string_view>

#include "command/args.hpp"

namespace brumeta::command {

// Commands run one at a time, in the order they arrive, and never hold up the UI loop.
enum class Runs {
    // On the UI loop, after every command that arrived before it.
    in_order,
    // In order too, but on a thread of its own: it waits on something outside the process (a
    // program, a walk over the home folder). Commands that arrive meanwhile wait behind it.
    off_ui_loop,
    // At once, even while another command waits: it only changes what a person sees of our
    // own windows, like a hotkey press, and must not wait behind a hung program.
    at_once,
};

struct Row {
    std::string_view name;
    Handler run;
    Runs runs = Runs::in_order;
};

} // namespace brumeta::command
