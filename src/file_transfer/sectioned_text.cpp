#include "file_transfer/sectioned_text.hpp"

#include <set>

#include "text/unicode_text.hpp"

namespace brumeta::file_transfer::sectioned_text {
namespace {

constexpr std::string_view header = ":: ";

} // namespace

std::string line_error(std::size_t line, std::string_view what) {
    return "riga " + std::to_string(line) + ": " + std::string(what);
}

std::string write(std::string_view explanation, const std::vector<Section>& sections) {
    std::string out(explanation);
    for (const auto& section : sections) {
        out += header;
        out += section.name;
        out += '\n';
        for (const auto& line : section.body) {
            if (line.text.starts_with("::") || line.text.starts_with('\\')) {
                out += '\\';
            }
            out += line.text;
            out += '\n';
        }
    }
    return out;
}

std::expected<std::vector<Section>, std::string> read(std::string_view text, std::string_view name_word) {
    if (const auto bad = text::invalid_utf8_at(text)) {
        std::size_t line = 1;
        for (std::size_t i = 0; i < *bad; ++i) {
            line += text[i] == '\n' ? 1 : 0;
        }
        return std::unexpected(line_error(line, "il testo non è UTF-8 valido"));
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3); // a byte-order mark some editors add
    }
    // The last line's terminator ends the file; it is no empty line of a body.
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    std::vector<Section> out;
    std::set<std::string, std::less<>> names;
    std::size_t number = 0;
    std::size_t start = 0;
    while (!text.empty() && start <= text.size()) {
        const auto end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++number;
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        if (line.starts_with("::")) {
            if (!line.starts_with(header)) {
                return std::unexpected(
                    line_error(number, "dopo \"::\" va uno spazio e poi il " + std::string(name_word)));
            }
            std::string name(line.substr(header.size()));
            if (text::is_blank(name)) {
                return std::unexpected(line_error(number, std::string(name_word) + " vuoto"));
            }
            if (!names.insert(name).second) {
                return std::unexpected(line_error(number, "il " + std::string(name_word) + " \"" + name +
                                                              "\" compare già prima"));
            }
            out.push_back({.name = std::move(name), .line = number, .body = {}});
            continue;
        }
        if (out.empty()) {
            if (line.starts_with('#') || text::is_blank(line)) {
                continue;
            }
            return std::unexpected(line_error(number, "attesa una riga \":: " + std::string(name_word) +
                                                          "\" prima del contenuto"));
        }
        out.back().body.push_back(
            {.number = number, .text = std::string(line.starts_with('\\') ? line.substr(1) : line)});
    }
    return out;
}

} // namespace brumeta::file_transfer::sectioned_text
