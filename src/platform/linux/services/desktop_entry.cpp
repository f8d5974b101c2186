// Exec quoting happens in two layers: the argument is double-quoted with `"`, `` ` ``, `$`
// and `\` backslash-escaped, `%` becomes `%%` (field codes); then the whole value is escaped
// as a string value, which doubles every backslash again.
#include "platform/linux/services/desktop_entry.hpp"

namespace brumeta::platform::linux_desktop {

std::string exec_value(std::string_view program) {
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        if (c == '%') {
            quoted += '%';
        }
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            value += c;
        }
    }
    return value;
}

} // namespace brumeta::platform::linux_desktop
