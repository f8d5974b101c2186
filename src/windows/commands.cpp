#include "windows/commands.hpp"

#include "platform/shell.hpp"
#include "windows/windows.hpp"

namespace brumeta::windows::commands {

command::Result open_settings(const command::Reader& /*args*/) {
    show_settings();
    return command::Json(nullptr);
}

command::Result close_settings(const command::Reader& /*args*/) {
    windows::close_settings();
    return command::Json(nullptr);
}

command::Result quit_app(const command::Reader& /*args*/) {
    platform::shell::exit(0);
    return command::Json(nullptr);
}

} // namespace brumeta::windows::commands
