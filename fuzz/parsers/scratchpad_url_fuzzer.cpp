// The scratchpad's URL codec: decoding any text is safe and gives UTF-8; UTF-8 text survives
// encoding and decoding, and its encoding holds only unreserved characters and escapes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scratchpad/tools.hpp"
#include "text/unicode_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    namespace sp = brumeta::scratchpad;
    auto decoded = sp::url_decode(input);
    if (decoded && brumeta::text::invalid_utf8_at(*decoded)) {
        std::abort();
    }
    if (!brumeta::text::invalid_utf8_at(input)) {
        const std::string encoded = sp::url_encode(input);
        if (encoded.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%") != std::string::npos) {
            std::abort();
        }
        auto back = sp::url_decode(encoded);
        if (!back || *back != input) {
            std::abort();
        }
    }
    return 0;
}
