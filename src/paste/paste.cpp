#include "paste/paste.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string_view>

#include "db/settings.hpp"
#include "platform/key_consent.hpp"
#include "platform/notify.hpp"
#include "platform/pasteboard.hpp"
#include "platform/session.hpp"
#include "platform/shell.hpp"

namespace brumeta {
namespace {

using Clock = std::chrono::steady_clock;
using platform::keyboard::KeyCode;
using platform::keyboard::Typed;

// Terminal emulators that paste with Control+Shift+V, by their WM_CLASS class on X11 and their
// app_id on Wayland, in lower case.
constexpr std::array terminal_classes{
    std::string_view{"xterm"},
    std::string_view{"urxvt"},
    std::string_view{"gnome-terminal"},
    std::string_view{"gnome-terminal-server"},
    std::string_view{"konsole"},
    std::string_view{"xfce4-terminal"},
    std::string_view{"mate-terminal"},
    std::string_view{"lxterminal"},
    std::string_view{"terminator"},
    std::string_view{"tilix"},
    std::string_view{"alacritty"},
    std::string_view{"kitty"},
    std::string_view{"st-256color"},
    std::string_view{"org.wezfurlong.wezterm"},
    std::string_view{"foot"},
    std::string_view{"footclient"},
    std::string_view{"org.gnome.terminal"},
    std::string_view{"org.gnome.console"},
    std::string_view{"kgx"},
    std::string_view{"org.gnome.ptyxis"},
    std::string_view{"org.gnome.ptyxis.devel"},
    std::string_view{"org.kde.konsole"},
    std::string_view{"org.xfce.terminal"},
    std::string_view{"com.gexperts.tilix"},
    std::string_view{"org.codeberg.dnkl.foot"},
};

constexpr std::chrono::seconds echo_lifetime{1};

struct Echoes {
    std::mutex mutex;
    std::deque<std::pair<Typed, Clock::time_point>> pending;
};

Echoes& ECHOES() {
    // Never destroyed: the key-stream thread may still use it while the process exits.
    static auto& e = *new Echoes;
    return e;
}

// What the key stream reports for a key we post: the keys posted are a plain backspace and
// the paste shortcut.
Typed echo_of(KeyCode key, platform::keyboard::Modifiers modifiers) {
    return key == paste::key_delete && !modifiers.command ? Typed::erase() : Typed::reset();
}

void post(KeyCode key, platform::keyboard::Modifiers modifiers) {
    {
        auto& echoes = ECHOES();
        std::scoped_lock lock(echoes.mutex);
        echoes.pending.emplace_back(echo_of(key, modifiers), Clock::now() + echo_lifetime);
    }
    platform::keyboard::post_key(key, modifiers);
}

} // namespace

bool paste::is_terminal_class(const std::string& window_class) {
    std::string lower = window_class;
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::ranges::find(terminal_classes, std::string_view{lower}) != terminal_classes.end();
}

void paste::keep_consent_in_settings() {
    platform::key_consent::keep_in(
        [] { return db::read_setting(consent_setting_key); },
        [](const std::string& token) {
            if (auto kept = db::write_setting(consent_setting_key, token); !kept) {
                std::fprintf(stderr, "[brumeta] consenso ai tasti non salvato: %s\n", kept.error().c_str());
            }
        });
}

void paste::synthesize_cmd_v() {
    if (!platform::session::can_post_keys()) {
        platform::notify::show("brumeta", clipboard_only_notice);
        return;
    }
    const auto focused = platform::keyboard::focused_window_class();
    post(key_v, {.command = true, .shift = focused && is_terminal_class(*focused)});
}

void paste::backspace_and_paste(std::size_t count, const std::string& text) {
    for (std::size_t i = 0; i < count; ++i) {
        post(key_delete, {.command = false, .shift = false});
    }
    paste_text(text);
}

namespace {

// The paste keystroke follows only a write the clipboard took: otherwise it would paste
// whatever the clipboard held before (a password, perhaps).
void paste_if_written(bool written) {
    if (!written) {
        std::fputs("[brumeta] incolla: gli appunti non hanno accettato il testo, nessun tasto premuto\n",
                   stderr);
        platform::notify::show("brumeta", paste::clipboard_refused_notice);
        return;
    }
    platform::shell::post_after(paste::paste_delay, paste::synthesize_cmd_v);
}

} // namespace

void paste::paste_text(const std::string& text) {
    paste_if_written(platform::pasteboard::write_text(text));
}

void paste::paste_png(const std::string& png) {
    paste_if_written(platform::pasteboard::write_png(png));
}

bool paste::take_echo(Typed typed) {
    auto& echoes = ECHOES();
    std::scoped_lock lock(echoes.mutex);
    const auto now = Clock::now();
    while (!echoes.pending.empty() && echoes.pending.front().second < now) {
        echoes.pending.pop_front();
    }
    auto it = std::ranges::find_if(echoes.pending, [typed](const auto& p) { return p.first == typed; });
    if (it == echoes.pending.end()) {
        return false;
    }
    echoes.pending.erase(it);
    return true;
}

void paste::reset_for_tests() {
    auto& echoes = ECHOES();
    std::scoped_lock lock(echoes.mutex);
    echoes.pending.clear();
}

} // namespace brumeta
