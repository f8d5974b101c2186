// The launcher's conversions on any text: a result is finite and prints as a number and a unit.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "launcher/units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto conversion = brumeta::launcher::units::convert({reinterpret_cast<const char*>(data), size});
    if (conversion) {
        if (!std::isfinite(conversion->value) || conversion->label.empty()) {
            std::abort();
        }
        (void)brumeta::launcher::units::format(*conversion);
    }
    return 0;
}
