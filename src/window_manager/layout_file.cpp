#include "window_manager/layout_file.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <set>

#include "file_transfer/sectioned_text.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::window_manager::layout_file {
namespace {

namespace sectioned_text = brumeta::file_transfer::sectioned_text;

constexpr std::string_view explanation =
    "# Layout di brumeta (testo UTF-8).\n"
    "# Ogni layout comincia con una riga \":: \" seguita dal nome; ogni riga che segue è una finestra:\n"
    "#     applicazione | x y larghezza altezza | titolo\n"
    "# Il titolo (con la sua \"|\") si può omettere: allora vale la prima finestra dell'applicazione.\n"
    "# I numeri usano il punto per i decimali; le righe vuote sono ignorate.\n";

std::string one_line(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

std::string number(double v) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::expected<LayoutWindow, std::string> window_line(std::string_view line) {
    const auto bar = line.find('|');
    if (bar == std::string_view::npos) {
        return std::unexpected("attesa una finestra: \"applicazione | x y larghezza altezza | titolo\"");
    }
    LayoutWindow w;
    w.bundle_id = std::string(trimmed(line.substr(0, bar)));
    if (w.bundle_id.empty()) {
        return std::unexpected("manca l'applicazione prima di \"|\"");
    }
    std::string_view rest = line.substr(bar + 1);
    const auto second = rest.find('|');
    if (second != std::string_view::npos) {
        std::string_view title = rest.substr(second + 1);
        if (title.starts_with(' ')) {
            title.remove_prefix(1);
        }
        w.title = std::string(title);
        rest = rest.substr(0, second);
    }
    std::array<double, 4> values{};
    std::size_t read = 0;
    rest = trimmed(rest);
    while (!rest.empty()) {
        const auto space = rest.find_first_of(" \t");
        const std::string_view field = rest.substr(0, space);
        double v = 0;
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
        if (ec != std::errc{} || end != field.data() + field.size() || !std::isfinite(v)) {
            return std::unexpected("\"" + std::string(field) + "\" non è un numero");
        }
        if (read == values.size()) {
            return std::unexpected("la posizione vuole quattro numeri: x y larghezza altezza");
        }
        values.at(read++) = v;
        rest = trimmed(space == std::string_view::npos ? std::string_view{} : rest.substr(space));
    }
    if (read != values.size()) {
        return std::unexpected("la posizione vuole quattro numeri: x y larghezza altezza");
    }
    if (values[2] <= 0 || values[3] <= 0) {
        return std::unexpected("larghezza e altezza devono essere maggiori di zero");
    }
    w.x = values[0];
    w.y = values[1];
    w.w = values[2];
    w.h = values[3];
    return w;
}

} // namespace

std::expected<std::string, std::string> write(const std::vector<Layout>& layouts) {
    std::vector<sectioned_text::Section> sections;
    std::set<std::string, std::less<>> names;
    for (const auto& layout : layouts) {
        std::string name = one_line(layout.name);
        for (int n = 2; !names.insert(name).second; ++n) {
            name = one_line(layout.name) + " (" + std::to_string(n) + ")";
        }
        sectioned_text::Section section{.name = std::move(name), .line = 0, .body = {}};
        for (const auto& w : layout.windows) {
            if (w.bundle_id.find_first_of("|\n\r") != std::string::npos) {
                return std::unexpected("il layout \"" + layout.name + "\" ha un'applicazione (\"" +
                                       one_line(w.bundle_id) +
                                       "\") che contiene \"|\" o un a capo: non si può scrivere nel file");
            }
            std::string line =
                w.bundle_id + " | " + number(w.x) + " " + number(w.y) + " " + number(w.w) + " " + number(w.h);
            if (w.title) {
                line += " | " + one_line(*w.title);
            }
            section.body.push_back({.number = 0, .text = std::move(line)});
        }
        sections.push_back(std::move(section));
    }
    return sectioned_text::write(explanation, sections);
}

std::expected<std::vector<Layout>, std::string> read(std::string_view text) {
    auto sections = sectioned_text::read(text, "nome");
    if (!sections) {
        return std::unexpected(sections.error());
    }
    std::vector<Layout> out;
    out.reserve(sections->size());
    for (auto& section : *sections) {
        Layout layout{.name = std::move(section.name), .windows = {}};
        for (const auto& line : section.body) {
            if (text::is_blank(line.text)) {
                continue;
            }
            auto w = window_line(line.text);
            if (!w) {
                return std::unexpected(sectioned_text::line_error(line.number, w.error()));
            }
            layout.windows.push_back(std::move(*w));
        }
        out.push_back(std::move(layout));
    }
    return out;
}

} // namespace brumeta::window_manager::layout_file
