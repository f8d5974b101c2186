#include "snippets/snippet_file.hpp"

#include <set>

#include "text/unicode_text.hpp"

namespace brumeta::snippets::snippet_file {
namespace {

constexpr std::string_view header = ":: ";

constexpr std::string_view explanation =
    "# Snippet di brumeta (testo UTF-8).\n"
    "# Ogni snippet comincia con una riga \":: \" seguita dal trigger; le righe che seguono,\n"
    "# fino al prossimo \":: \" o alla fine del file, sono il contenuto, così com'è.\n"
    "# Una riga del contenuto che comincia con \"::\" o \"\\\" si scrive con un \"\\\" davanti.\n";

std::string line_error(std::size_t line, std::string_view what) {
    return "riga " + std::to_string(line) + ": " + std::string(what);
}

} // namespace

std::string write(const std::vector<Entry>& entries) {
    std::string out(explanation);
    for (const auto& e : entries) {
        out += header;
        out += e.trigger;
        out += '\n';
        std::size_t start = 0;
        while (true) {
            const auto end = e.content.find('\n', start);
            const std::string_view line = std::string_view(e.content).substr(
                start, end == std::string::npos ? std::string::npos : end - start);
            if (line.starts_with("::") || line.starts_with('\\')) {
                out += '\\';
            }
            out += line;
            out += '\n';
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    return out;
}

std::expected<std::vector<Entry>, std::string> read(std::string_view text) {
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
    // The last line's terminator ends the file; it is no empty line of content.
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    std::vector<Entry> out;
    std::set<std::string, std::less<>> triggers;
    std::vector<std::string_view> content;
    const auto finish = [&] {
        if (out.empty()) {
            return;
        }
        std::string joined;
        for (std::size_t i = 0; i < content.size(); ++i) {
            if (i > 0) {
                joined += '\n';
            }
            joined += content[i];
        }
        out.back().content = std::move(joined);
        content.clear();
    };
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
                return std::unexpected(line_error(number, "dopo \"::\" va uno spazio e poi il trigger"));
            }
            const std::string trigger(line.substr(header.size()));
            if (text::is_blank(trigger)) {
                return std::unexpected(line_error(number, "trigger vuoto"));
            }
            if (!triggers.insert(trigger).second) {
                return std::unexpected(
                    line_error(number, "il trigger \"" + trigger + "\" compare già prima"));
            }
            finish();
            out.push_back({.trigger = trigger, .content = {}});
            continue;
        }
        if (out.empty()) {
            if (line.starts_with('#') || text::is_blank(line)) {
                continue;
            }
            return std::unexpected(line_error(number, "attesa una riga \":: trigger\" prima del contenuto"));
        }
        content.push_back(line.starts_with('\\') ? line.substr(1) : line);
    }
    finish();
    return out;
}

} // namespace brumeta::snippets::snippet_file
