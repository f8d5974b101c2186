// A text file of named sections a person can read and edit: the form of the snippet and layout
// files.
//
// The file is UTF-8. Lines starting with "#" before the first section are comments; blank lines
// there are ignored. Each section starts with a line ":: " followed by its name, and every line
// after it, up to the next such line or the end of the file, is its body. A body line that
// itself starts with "::" or "\" is written with one "\" in front, which reading takes away.
// A byte-order mark at the start is skipped.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace brumeta::file_transfer::sectioned_text {

struct Line {
    std::size_t number; // from 1
    std::string text;
};

struct Section {
    std::string name;
    std::size_t line; // of its ":: " line
    std::vector<Line> body;
};

// "riga 4: trigger vuoto"
std::string line_error(std::size_t line, std::string_view what);

// `explanation` (comment lines, each starting with "# ") followed by the sections.
std::string write(std::string_view explanation, const std::vector<Section>& sections);

// The sections in file order. `name_word` names what follows ":: " in messages ("trigger",
// "nome"); a name given twice is refused. Fails with a message naming the line.
std::expected<std::vector<Section>, std::string> read(std::string_view text, std::string_view name_word);

} // namespace brumeta::file_transfer::sectioned_text
