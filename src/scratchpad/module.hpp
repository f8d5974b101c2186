// The dev scratchpad module's row; its hotkey toggles its panel.
#pragma once

#include "modules/module.hpp"

namespace brumeta::scratchpad {

const modules::Module& module();

} // namespace brumeta::scratchpad
