#include "snippets/buffer.hpp"

#include <array>
#include <utility>

namespace brumeta::snippets {
namespace {

constexpr std::array<std::pair<std::uint16_t, char>, 48> key_table{{
    {0, 'a'},  {1, 's'},  {2, 'd'},  {3, 'f'},  {4, 'h'},   {5, 'g'},  {6, 'z'},  {7, 'x'},
    {8, 'c'},  {9, 'v'},  {11, 'b'}, {12, 'q'}, {13, 'w'},  {14, 'e'}, {15, 'r'}, {16, 'y'},
    {17, 't'}, {18, '1'}, {19, '2'}, {20, '3'}, {21, '4'},  {22, '6'}, {23, '5'}, {24, '='},
    {25, '9'}, {26, '7'}, {27, '-'}, {28, '8'}, {29, '0'},  {31, 'o'}, {32, 'u'}, {33, '['},
    {34, 'i'}, {35, 'p'}, {37, 'l'}, {38, 'j'}, {39, '\''}, {40, 'k'}, {41, ';'}, {42, '\\'},
    {43, ','}, {44, '/'}, {45, 'n'}, {46, 'm'}, {47, '.'},  {49, ' '},
}};

std::size_t scalar_count(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0U) != 0x80U) {
            ++n;
        }
    }
    return n;
}

} // namespace

std::optional<char> key_char(std::uint16_t key_code) {
    for (const auto& [code, c] : key_table) {
        if (code == key_code) {
            return c;
        }
    }
    return std::nullopt;
}

std::optional<Expansion> on_key(std::string& buffer, std::uint16_t key_code, const Lookup& lookup) {
    if (key_code == key_delete) {
        if (!buffer.empty()) {
            buffer.pop_back();
        }
        return std::nullopt;
    }
    auto c = key_char(key_code);
    if (!c) {
        buffer.clear();
        return std::nullopt;
    }
    buffer.push_back(*c);
    if (buffer.size() > buffer_capacity) {
        buffer.erase(0, buffer.size() - buffer_capacity);
    }
    auto match = lookup(buffer);
    if (!match) {
        return std::nullopt;
    }
    buffer.clear();
    return Expansion{scalar_count(match->trigger), std::move(match->content)};
}

} // namespace brumeta::snippets
