#include "snippets/snippet_file.hpp"

#include "file_transfer/sectioned_text.hpp"

namespace brumeta::snippets::snippet_file {
namespace {

namespace sectioned_text = brumeta::file_transfer::sectioned_text;

constexpr std::string_view explanation =
    "# Snippet di brumeta (testo UTF-8).\n"
    "# Ogni snippet comincia con una riga \":: \" seguita dal trigger; le righe che seguono,\n"
    "# fino al prossimo \":: \" o alla fine del file, sono il contenuto, così com'è.\n"
    "# Una riga del contenuto che comincia con \"::\" o \"\\\" si scrive con un \"\\\" davanti.\n";

} // namespace

std::string write(const std::vector<Entry>& entries) {
    std::vector<sectioned_text::Section> sections;
    sections.reserve(entries.size());
    for (const auto& e : entries) {
        sectioned_text::Section section{.name = e.trigger, .line = 0, .body = {}};
        std::size_t start = 0;
        while (true) {
            const auto end = e.content.find('\n', start);
            section.body.push_back({.number = 0,
                                    .text = e.content.substr(
                                        start, end == std::string::npos ? std::string::npos : end - start)});
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        sections.push_back(std::move(section));
    }
    return sectioned_text::write(explanation, sections);
}

std::expected<std::vector<Entry>, std::string> read(std::string_view text) {
    auto sections = sectioned_text::read(text, "trigger");
    if (!sections) {
        return std::unexpected(sections.error());
    }
    std::vector<Entry> out;
    out.reserve(sections->size());
    for (auto& section : *sections) {
        std::string content;
        for (std::size_t i = 0; i < section.body.size(); ++i) {
            if (i > 0) {
                content += '\n';
            }
            content += section.body[i].text;
        }
        out.push_back({.trigger = std::move(section.name), .content = std::move(content)});
    }
    return out;
}

} // namespace brumeta::snippets::snippet_file
