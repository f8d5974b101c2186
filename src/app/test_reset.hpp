// Tests only: brings the process back to the state of one that has not started yet.
#pragma once

namespace brumeta::app {

// Stops the hotkey listener and every module's background thread and forgets their
// process-wide state. The database, the event listeners and the platform are reset by the
// test fixture around it.
void reset_for_tests();

} // namespace brumeta::app
