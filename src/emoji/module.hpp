// The emoji & simboli module's row; its hotkey toggles its panel.
#pragma once

#include "modules/module.hpp"

namespace brumeta::emoji {

const modules::Module& module();

} // namespace brumeta::emoji
