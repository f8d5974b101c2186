#include "quick_task/capture.hpp"

#include "platform/task_store.hpp"
#include "quick_task/store.hpp"
#include "text/unicode_text.hpp"

namespace brumeta::quick_task {

std::expected<void, std::string> capture(const std::string& title) {
    const std::string stripped(text::trim(title));
    if (stripped.empty()) {
        return {};
    }
    if (auto sent = platform::task_store::add(stripped); !sent) {
        return sent;
    }
    return store::log(stripped);
}

} // namespace brumeta::quick_task
