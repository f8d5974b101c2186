#include "snippets/buffer.hpp"

#include "text/unicode_text.hpp"

namespace brumeta::snippets {
namespace {

bool starts_code_point(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
}

void drop_last_character(std::string& buffer) {
    while (!buffer.empty()) {
        const char last = buffer.back();
        buffer.pop_back();
        if (starts_code_point(last)) {
            return;
        }
    }
}

void keep_last_characters(std::string& buffer, std::size_t count) {
    std::size_t kept = 0;
    for (std::size_t i = buffer.size(); i > 0; --i) {
        if (starts_code_point(buffer[i - 1]) && ++kept == count) {
            buffer.erase(0, i - 1);
            return;
        }
    }
}

} // namespace

std::optional<Expansion> on_typed(std::string& buffer, platform::keyboard::Typed typed,
                                  const Lookup& lookup) {
    using Kind = platform::keyboard::Typed::Kind;
    switch (typed.kind) {
    case Kind::erase:
        drop_last_character(buffer);
        return std::nullopt;
    case Kind::reset:
        buffer.clear();
        return std::nullopt;
    case Kind::character:
        break;
    }
    text::append_code_point(buffer, typed.character);
    keep_last_characters(buffer, buffer_capacity);
    auto match = lookup(buffer);
    if (!match) {
        return std::nullopt;
    }
    buffer.clear();
    return Expansion{text::code_point_count(match->trigger), std::move(match->content)};
}

} // namespace brumeta::snippets
