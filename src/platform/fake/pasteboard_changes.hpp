// Whether the in-memory clipboard tells its listener of each change, for the tests of the
// poller's two ways of waiting.
#pragma once

namespace brumeta::platform::fake::pasteboard {

// Tells of every change (the default after a reset), or, like a clipboard that cannot, only
// counts them: pasteboard::notify_changes then answers false.
void tell_changes(bool notifies);

} // namespace brumeta::platform::fake::pasteboard
