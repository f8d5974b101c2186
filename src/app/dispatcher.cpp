#include "app/dispatcher.hpp"

#include <unordered_map>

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

bool is_command(std::string_view name) {
    return by_name().contains(name);
}

std::optional<CommandResult> dispatch(std::string_view name, const Json& args) {
    auto it = by_name().find(name);
    if (it == by_name().end()) {
        return std::nullopt;
    }
    const Command& command = *it->second;
    return command.run(command::Reader(command.name, args));
}

} // namespace brumeta::app
