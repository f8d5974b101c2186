#include "scratchpad/commands.hpp"

#include <array>

#include "scratchpad/tools.hpp"

namespace brumeta::scratchpad::commands {
namespace {

template <typename Tool>
command::Result on_input(const command::Reader& args, Tool tool) {
    auto input = args.string("input");
    if (!input) {
        return std::unexpected(input.error());
    }
    return tool(*input);
}

command::Result text_or_error(const std::expected<std::string, std::string>& outcome) {
    if (!outcome) {
        return std::unexpected(outcome.error());
    }
    return command::Json(*outcome);
}

} // namespace

command::Result json_format(const command::Reader& args) {
    return on_input(args, [](const std::string& in) { return text_or_error(scratchpad::json_format(in)); });
}

command::Result base64_encode(const command::Reader& args) {
    return on_input(args, [](const std::string& in) -> command::Result {
        return command::Json(scratchpad::base64_encode(in));
    });
}

command::Result base64_decode(const command::Reader& args) {
    return on_input(args, [](const std::string& in) { return text_or_error(scratchpad::base64_decode(in)); });
}

command::Result hash(const command::Reader& args) {
    return on_input(args, [](const std::string& in) -> command::Result {
        const HashResult digests = scratchpad::hash(in);
        command::Json out = command::Json::object();
        out["md5"] = digests.md5;
        out["sha1"] = digests.sha1;
        out["sha256"] = digests.sha256;
        return out;
    });
}

command::Result url_encode(const command::Reader& args) {
    return on_input(args, [](const std::string& in) -> command::Result {
        return command::Json(scratchpad::url_encode(in));
    });
}

command::Result url_decode(const command::Reader& args) {
    return on_input(args, [](const std::string& in) { return text_or_error(scratchpad::url_decode(in)); });
}

command::Result regex_test(const command::Reader& args) {
    auto pattern = args.string("pattern");
    if (!pattern) {
        return std::unexpected(pattern.error());
    }
    auto input = args.string("input");
    if (!input) {
        return std::unexpected(input.error());
    }
    auto matches = regex_matches(*pattern, *input);
    if (!matches) {
        return std::unexpected(matches.error());
    }
    command::Json out = command::Json::array();
    for (const auto& match : *matches) {
        command::Json row = command::Json::object();
        row["start"] = match.start;
        row["end"] = match.end;
        row["text"] = match.text;
        out.push_back(std::move(row));
    }
    return out;
}

std::span<const command::Row> rows() {
    static constexpr std::array table{
        command::Row{"scratchpad_json_format", json_format},
        command::Row{"scratchpad_base64_encode", base64_encode},
        command::Row{"scratchpad_base64_decode", base64_decode},
        command::Row{"scratchpad_hash", hash},
        command::Row{"scratchpad_url_encode", url_encode},
        command::Row{"scratchpad_url_decode", url_decode},
        command::Row{"scratchpad_regex_test", regex_test},
    };
    return table;
}

} // namespace brumeta::scratchpad::commands
