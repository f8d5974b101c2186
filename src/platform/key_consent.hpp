// Where a desktop's consent to the keys brumeta posts is kept between starts: the RemoteDesktop
// portal hands out a restore token so that the person consents once. The core keeps it in its
// settings store.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace brumeta::platform::key_consent {

using Load = std::function<std::optional<std::string>()>;
using Save = std::function<void(const std::string&)>;

// Set once at start-up, before any key is posted; until then nothing is kept. Main thread.
void keep_in(Load load, Save save);

} // namespace brumeta::platform::key_consent
