// Snippets as a text file a person can read, edit and carry to another machine.
//
// The file is UTF-8. Lines starting with "#" before the first snippet are comments; blank
// lines there are ignored. Each snippet starts with a line ":: " followed by its trigger, and
// every line after it, up to the next such line or the end of the file, is its content, verbatim
// (several lines stay several lines; an empty line is part of the content). A content line that
// itself starts with "::" or "\" is written with one "\" in front, which reading takes away.
//
//     # Snippet di brumeta
//     :: ;firma
//     Cordiali saluti,
//     Anna
//     :: ;addr
//     Via Roma 1
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace brumeta::snippets::snippet_file {

struct Entry {
    std::string trigger;
    std::string content;
    bool operator==(const Entry&) const = default;
};

// The file's text for `entries`, in their order, with a comment on top that explains the format.
std::string write(const std::vector<Entry>& entries);

// The entries of a file, in file order. A file that cannot be read this way gives an Italian
// message naming the line ("riga 4: …").
std::expected<std::vector<Entry>, std::string> read(std::string_view text);

} // namespace brumeta::snippets::snippet_file
