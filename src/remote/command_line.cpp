#include "remote/command_line.hpp"

#include <cstdio>

#include "remote/requests.hpp"

namespace brumeta::remote {
namespace {

using platform::remote::Kind;

constexpr const char* usage = "uso: brumeta [--toggle FINESTRA | --action AZIONE]";

std::optional<Kind> kind_of(std::string_view option) {
    if (option == "--toggle") {
        return Kind::toggle;
    }
    if (option == "--action") {
        return Kind::action;
    }
    return std::nullopt;
}

} // namespace

Invocation parse_arguments(std::span<const std::string> arguments) {
    if (arguments.empty()) {
        return Start{};
    }
    std::string option = arguments[0];
    std::optional<std::string> value;
    if (const auto equals = option.find('='); equals != std::string::npos) {
        value = option.substr(equals + 1);
        option.resize(equals);
    }
    const auto kind = kind_of(option);
    if (!kind) {
        return UsageError{"opzione sconosciuta: " + arguments[0] + " (" + usage + ")"};
    }
    if (!value && arguments.size() >= 2) {
        value = arguments[1];
    }
    const std::size_t used = arguments[0].find('=') != std::string::npos ? 1 : 2;
    if (!value || value->empty()) {
        return UsageError{option + " richiede un nome (" + usage + ")"};
    }
    if (arguments.size() > used) {
        return UsageError{"un solo comando per volta (" + std::string(usage) + ")"};
    }
    return platform::remote::Request{*kind, *value};
}

int send_from_command_line(const platform::remote::Request& request) {
    auto sent = check(request);
    if (sent) {
        sent = platform::remote::send(request);
    }
    if (!sent) {
        std::fprintf(stderr, "[brumeta] %s\n", sent.error().c_str());
        std::fflush(stderr);
        return exit_refused;
    }
    return 0;
}

} // namespace brumeta::remote
