#include "app/dispatcher.hpp"

#include <unordered_map>
#include <unordered_set>

namespace brumeta::app {
namespace {

const std::unordered_map<std::string_view, const Command*>& by_name() {
    static const auto index = [] {
        std::unordered_map<std::string_view, const Command*> out;
        for (const auto& command : commands()) {
            out.emplace(command.name, &command);
        }
        return out;
    }();
    return index;
}

} // namespace

std::optional<std::string> duplicate_name(const std::vector<Command>& table) {
    std::unordered_set<std::string_view> seen;
    for (const auto& command : table) {
        if (!seen.insert(command.name).second) {
            return command.name;
        }
    }
    return std::nullopt;
}

std::expected<void, std::string> check_command_table() {
    if (auto twice = duplicate_name(commands())) {
        return std::unexpected("comando definito due volte nella tabella dei comandi: " + *twice);
    }
    return {};
}

bool is_command(std::string_view name) {
    return by_name().contains(name);
}

const Command* find_command(std::string_view name) {
    auto it = by_name().find(name);
    return it == by_name().end() ? nullptr : it->second;
}

std::optional<CommandResult> dispatch(std::string_view name, const Json& args) {
    const Command* command = find_command(name);
    if (command == nullptr) {
        return std::nullopt;
    }
    return command->run(command::Reader(command->name, args));
}

} // namespace brumeta::app
