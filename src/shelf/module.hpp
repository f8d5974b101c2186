// The shelf module's row; its hotkey toggles its panel.
#pragma once

#include "modules/module.hpp"

namespace brumeta::shelf {

const modules::Module& module();

} // namespace brumeta::shelf
