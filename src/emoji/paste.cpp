#include "emoji/paste.hpp"

#include <mutex>

#include "paste/paste.hpp"
#include "paste/pasteboard.hpp"
#include "platform/shell.hpp"

namespace brumeta::emoji {
namespace {

struct Installed {
    std::mutex mutex;
    PasteOps ops{.write_text = pasteboard::write_text, .synthesize_paste = paste::synthesize_cmd_v};
};

Installed& installed() {
    static auto& cell = *new Installed;
    return cell;
}

PasteOps current() {
    auto& cell = installed();
    std::scoped_lock lock(cell.mutex);
    return cell.ops;
}

} // namespace

void use_shared_paste_helpers() {
    set_paste_ops({.write_text = pasteboard::write_text, .synthesize_paste = paste::synthesize_cmd_v});
}

void set_paste_ops(PasteOps ops) {
    auto& cell = installed();
    std::scoped_lock lock(cell.mutex);
    cell.ops = std::move(ops);
}

void paste_text(const std::string& text) {
    const PasteOps ops = current();
    if (ops.write_text) {
        ops.write_text(text);
    }
    if (ops.synthesize_paste) {
        platform::shell::post_after(paste::paste_delay, ops.synthesize_paste);
    }
}

} // namespace brumeta::emoji
