#include "app/dispatcher.hpp"

namespace brumeta::app {

std::optional<CommandResult> dispatch(std::string_view name, const Json& args) {
    for (const auto& command : commands()) {
        if (command.name == name) {
            return command.run(args);
        }
    }
    return std::nullopt;
}

} // namespace brumeta::app
