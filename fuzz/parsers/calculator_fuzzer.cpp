// The launcher's calculator on any text: a value is finite, and nothing crashes, hangs or recurses.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "launcher/calculator.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = brumeta::launcher::calculator::evaluate({reinterpret_cast<const char*>(data), size});
    if (value && !std::isfinite(*value)) {
        std::abort();
    }
    return 0;
}
