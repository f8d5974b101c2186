#include "quick_task/commands.hpp"

#include <array>

#include "platform/task_store.hpp"
#include "quick_task/capture.hpp"
#include "quick_task/store.hpp"

namespace brumeta::quick_task::commands {

command::Result capture(const command::Reader& args) {
    auto title = args.string("title");
    if (!title) {
        return std::unexpected(title.error());
    }
    return command::null_or(quick_task::capture(*title));
}

command::Result recent(const command::Reader& /*args*/) {
    command::Json out = command::Json::array();
    for (const auto& task : store::recent()) {
        command::Json row = command::Json::object();
        row["id"] = task.id;
        row["title"] = task.title;
        row["created_at"] = task.created_at;
        out.push_back(std::move(row));
    }
    return out;
}

command::Result destination(const command::Reader& /*args*/) {
    return command::Json(platform::task_store::destination());
}

std::span<const command::Row> rows() {
    static constexpr std::array table{
        command::Row{.name = "quick_task_capture", .run = capture, .runs = command::Runs::off_ui_loop},
        command::Row{"quick_task_recent", recent},
        command::Row{"quick_task_destination", destination},
    };
    return table;
}

} // namespace brumeta::quick_task::commands
