#include "pomodoro/session.hpp"

#include <algorithm>

namespace brumeta::pomodoro {

std::string_view kind_name(Kind kind) {
    return kind == Kind::focus ? "focus" : "break";
}

std::optional<Kind> parse_kind(std::string_view text) {
    if (text == "focus") {
        return Kind::focus;
    }
    if (text == "break") {
        return Kind::brk;
    }
    return std::nullopt;
}

std::uint64_t session_seconds(std::int64_t minutes) {
    if (minutes <= 0) {
        return 1;
    }
    return static_cast<std::uint64_t>(std::min(minutes, max_minutes)) * 60;
}

std::string countdown_title(Kind kind, std::uint64_t remaining_seconds) {
    const std::uint64_t minutes = remaining_seconds / 60;
    const std::uint64_t seconds = remaining_seconds % 60;
    std::string out = kind == Kind::focus ? "\U0001F345 " : "\u2615 ";
    if (minutes < 10) {
        out += '0';
    }
    out += std::to_string(minutes);
    out += ':';
    if (seconds < 10) {
        out += '0';
    }
    out += std::to_string(seconds);
    return out;
}

std::string_view completion_message(Kind kind) {
    return kind == Kind::focus ? "Sessione di focus completata. Tempo di una pausa."
                               : "Pausa finita. Pronto per la prossima sessione?";
}

} // namespace brumeta::pomodoro
