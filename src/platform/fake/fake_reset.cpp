#include "platform/fake/controls.hpp"
#include "platform/fake/internal.hpp"

namespace brumeta::platform::fake {

void reset() {
    detail::reset_shell();
    detail::reset_tray();
    detail::reset_hotkeys();
    detail::reset_desktop_misc();
    detail::reset_system();
    detail::reset_applications();
    detail::reset_input();
    detail::reset_windows();
    detail::reset_notify();
    detail::reset_task_store();
    detail::reset_remote();
    detail::reset_desktop_offers();
    detail::reset_key_consent();
    detail::reset_file_chooser();
}

} // namespace brumeta::platform::fake
