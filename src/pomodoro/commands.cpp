#include "pomodoro/commands.hpp"

#include <array>

#include "pomodoro/store.hpp"
#include "pomodoro/timer.hpp"

namespace brumeta::pomodoro::commands {

command::Result start(const command::Reader& args) {
    auto kind = args.string("kindStr");
    if (!kind) {
        return std::unexpected(kind.error());
    }
    return command::null_or(pomodoro::start(*kind));
}

command::Result stop(const command::Reader& /*args*/) {
    pomodoro::stop();
    return command::Json(nullptr);
}

command::Result status(const command::Reader& /*args*/) {
    const Status now = pomodoro::status();
    command::Json out = command::Json::object();
    out["running"] = now.kind.has_value();
    out["kind"] = now.kind ? command::Json(std::string(kind_name(*now.kind))) : command::Json(nullptr);
    out["remaining_secs"] = now.remaining_secs;
    return out;
}

command::Result get_settings(const command::Reader& /*args*/) {
    const store::Settings stored = store::settings();
    command::Json out = command::Json::object();
    out["focus_minutes"] = stored.focus_minutes;
    out["break_minutes"] = stored.break_minutes;
    return out;
}

command::Result set_settings(const command::Reader& args) {
    auto focus = args.integer("focusMinutes");
    if (!focus) {
        return std::unexpected(focus.error());
    }
    auto brk = args.integer("breakMinutes");
    if (!brk) {
        return std::unexpected(brk.error());
    }
    return command::null_or(store::save_settings(*focus, *brk));
}

command::Result stats(const command::Reader& /*args*/) {
    const store::Stats counts = store::stats();
    command::Json out = command::Json::object();
    out["today"] = counts.today;
    out["week"] = counts.week;
    return out;
}

std::span<const command::Row> rows() {
    static constexpr std::array table{
        command::Row{"pomodoro_start", start},
        command::Row{"pomodoro_stop", stop},
        command::Row{"pomodoro_status", status},
        command::Row{"pomodoro_get_settings", get_settings},
        command::Row{"pomodoro_set_settings", set_settings},
        command::Row{"pomodoro_stats", stats},
    };
    return table;
}

} // namespace brumeta::pomodoro::commands
