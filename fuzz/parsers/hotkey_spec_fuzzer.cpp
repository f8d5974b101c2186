// A hotkey spec read from any stored text: what reads writes back as text that reads the same,
// and a spec with a known key turns into a hotkey and back into the same spec.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hotkeys/hotkey_spec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto spec = brumeta::hotkey_spec_from_text(std::string(reinterpret_cast<const char*>(data), size));
    if (!spec) {
        return 0;
    }
    auto again = brumeta::hotkey_spec_from_text(brumeta::to_json_text(*spec));
    if (!again || *again != *spec) {
        std::abort();
    }
    (void)spec->accelerator_string();
    (void)spec->display_label();
    if (auto hotkey = spec->to_hotkey(); hotkey && brumeta::spec_of(*hotkey) != *spec) {
        std::abort();
    }
    return 0;
}
