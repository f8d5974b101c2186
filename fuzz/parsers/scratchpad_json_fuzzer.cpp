// The scratchpad's JSON formatter on any text: what it writes reads back and formats to itself.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scratchpad/tools.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto formatted = brumeta::scratchpad::json_format({reinterpret_cast<const char*>(data), size});
    if (formatted) {
        auto again = brumeta::scratchpad::json_format(*formatted);
        if (!again || *again != *formatted) {
            std::abort();
        }
    }
    return 0;
}
