// The scratchpad's Base64: decoding any text is safe; whatever decodes encodes back to the same
// text (the decoder is strict); UTF-8 text survives encoding and decoding.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scratchpad/tools.hpp"
#include "text/unicode_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    namespace sp = brumeta::scratchpad;
    auto decoded = sp::base64_decode(input);
    if (decoded && sp::base64_encode(*decoded) != brumeta::text::trim(input)) {
        std::abort();
    }
    if (!brumeta::text::invalid_utf8_at(input)) {
        auto back = sp::base64_decode(sp::base64_encode(input));
        if (!back || *back != input) {
            std::abort();
        }
    }
    return 0;
}
