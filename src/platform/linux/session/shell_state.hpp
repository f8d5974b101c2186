// State shared by the GTK shell's parts. Touched on the main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/shell.hpp"

namespace brumeta::platform::linux_desktop {

// Where a transparent panel's page draws its rounded surface, in logical pixels of the window.
struct PanelSurface {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int radius = 0;
    bool operator==(const PanelSurface&) const = default;
};

// Only the draft's JSON destructor can throw, when memory runs out while it frees nested values.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct ShellWindow {
    shell::WindowSpec spec;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr; // null until ensure_views()

    bool wanted_visible = false; // what the core asked for; the window may still wait for its page
    bool load_started = false;
    bool page_ready = false;  // the page can receive events
    bool map_pending = false; // shown while its page was not ready: mapped on ready or on timeout
    bool focus_pending = false;
    bool process_starting = false; // this show had to start the web process
    bool view_held_back = false;   // mapped without its view until the page is ready
    guint map_fallback = 0;
    std::optional<GdkPoint> position; // logical root coordinates of the frame, applied on show
    GdkPoint decoration{0, 0};        // frame minus client size, known once the window was mapped
    bool centre_when_mapped = false;  // centred while its frame size was still a guess
    std::vector<std::string> queued_scripts;
    // Keys typed into the window before its page could take them, given to it once it can.
    std::vector<GdkEvent*> held_keys;
    // What the page asked the shell to keep for it (shell.keep_draft), handed back on its next
    // load (shell.draft); null when it has kept nothing.
    shell::Json draft;
    // Reported by a transparent panel's page; the window takes its shape (gtk_panel_shape).
    std::optional<PanelSurface> surface;
};

struct ShellState {
    shell::Callbacks callbacks;
    std::vector<std::unique_ptr<ShellWindow>> windows;
    bool views_created = false;
    int exit_status = 0;
    bool exit_requested = false;
    std::filesystem::path image_folder; // empty: the image scheme serves nothing
};

ShellState& shell_state();
ShellWindow* find_window(const std::string& label);

} // namespace brumeta::platform::linux_desktop
