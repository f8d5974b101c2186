// brumeta-devhost DATA_DIR: the real start-up and commands on the fake platform, one JSON
// object per line over standard input and output.
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "app/dispatcher.hpp"
#include "app/startup.hpp"
#include "controls.hpp"
#include "platform/fake/controls.hpp"

namespace {

using Json = nlohmann::ordered_json;
namespace fake = brumeta::platform::fake;

std::mutex& out_mutex() {
    static std::mutex m;
    return m;
}

void print_line(const Json& line) {
    std::scoped_lock lock(out_mutex());
    std::cout << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

Json answer(const Json& id, const std::string& name, const Json& args) {
    std::optional<std::expected<Json, std::string>> result = brumeta::devhost::run_control(name, args);
    if (!result) {
        auto dispatched = fake::shell::invoke(name, args);
        result = dispatched
                     ? *dispatched
                     : std::expected<Json, std::string>(std::unexpected("comando sconosciuto: " + name));
    }
    if (*result) {
        return Json{{"id", id}, {"ok", **result}};
    }
    return Json{{"id", id}, {"error", result->error()}};
}

void serve() {
    print_line(Json{{"ready", true}});
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        auto request = Json::parse(line, nullptr, false);
        if (request.is_discarded() || !request.is_object() || !request.contains("cmd") ||
            !request["cmd"].is_string()) {
            print_line(
                Json{{"id", request.is_object() && request.contains("id") ? request["id"] : Json(nullptr)},
                     {"error", "richiesta non valida: attesi {\"id\",\"cmd\",\"args\"}"}});
            continue;
        }
        const Json id = request.contains("id") ? request["id"] : Json(nullptr);
        const Json args = request.contains("args") ? request["args"] : Json::object();
        auto response = answer(id, request["cmd"].get<std::string>(), args);
        if (fake::shell::exit_status()) {
            return; // quit_app: the process ends before answering
        }
        print_line(response);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: brumeta-devhost CARTELLA_DATI\n");
        return 2;
    }
    for (auto name : brumeta::devhost::control_names()) {
        if (brumeta::app::is_command(name)) {
            std::fprintf(stderr, "[brumeta] il controllo %.*s coprirebbe il comando omonimo\n",
                         static_cast<int>(name.size()), name.data());
            return 2;
        }
    }
    fake::shell::set_event_sink([](const fake::shell::EmittedEvent& e) {
        print_line(Json{{"event", e.event},
                        {"payload", e.payload},
                        {"target", e.target ? Json(*e.target) : Json(nullptr)}});
    });
    fake::shell::set_driver(serve);
    return brumeta::app::run({.data_dir = std::filesystem::path(argv[1])});
}
