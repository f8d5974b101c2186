// A saved layout read from any text: what reads writes back as text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "window_manager/layout_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace wm = brumeta::window_manager;
    auto layout = wm::layout_from_json_text(std::string(reinterpret_cast<const char*>(data), size));
    if (!layout) {
        if (layout.error().empty()) {
            std::abort();
        }
        return 0;
    }
    auto again = wm::layout_from_json_text(wm::layout_to_json_text(*layout));
    if (!again || *again != *layout) {
        std::abort();
    }
    return 0;
}
