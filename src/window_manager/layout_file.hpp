// Window layouts as a text file a person can read, edit and carry to another machine: the
// sectioned form of the snippet file (file_transfer/sectioned_text.hpp), one section per layout
// named by the layout's name, one line per window:
//
//     # Layout di brumeta
//     :: Lavoro
//     org.gnome.TextEditor | 0 0 960 1080 | Appunti
//     firefox-esr | 960 0 960 1080
//
// A window line holds the application's identifier, the frame (x, y, width and height in
// points, numbers with "." for decimals) and, after a second "|", the title that picks the
// window among the application's own (without it, the application's first window). Blank
// lines are ignored.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "window_manager/layout_json.hpp"

namespace brumeta::window_manager::layout_file {

struct Layout {
    std::string name;
    std::vector<LayoutWindow> windows;
    bool operator==(const Layout&) const = default;
};

// The file's text for `layouts`, in their order, with a comment on top that explains the form.
// A name given to several layouts gets " (2)", " (3)"… after the first, so that each can be
// read back; line breaks in names and titles become spaces. Fails for an application
// identifier holding "|" or a line break, which the form cannot hold.
std::expected<std::string, std::string> write(const std::vector<Layout>& layouts);

// The layouts of a file, in file order; a message naming the line ("riga 4: …") for a file that
// cannot be read this way.
std::expected<std::vector<Layout>, std::string> read(std::string_view text);

} // namespace brumeta::window_manager::layout_file
