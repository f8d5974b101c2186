// The quick task capture module's row; its hotkey toggles its panel.
#pragma once

#include "modules/module.hpp"

namespace brumeta::quick_task {

const modules::Module& module();

} // namespace brumeta::quick_task
