// Looks at windows from the outside, as another X client (its own Xlib connection).
// One Inspector per test thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace brumeta::x11_test {

struct Geometry {
    int x = 0; // client area, root coordinates
    int y = 0;
    int width = 0;
    int height = 0;
};

class Inspector {
  public:
    Inspector();
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // Our client window whose WM_WINDOW_ROLE is `role`.
    std::optional<::Window> by_role(const std::string& role);
    // The window manager's client (_NET_CLIENT_LIST) with this _NET_WM_NAME.
    std::optional<::Window> client_titled(const std::string& title);
    bool viewable(::Window w);
    std::string title(::Window w);               // _NET_WM_NAME
    std::vector<std::string> states(::Window w); // _NET_WM_STATE atom names
    std::vector<long> frame_extents(::Window w); // left, right, top, bottom
    Geometry geometry(::Window w);
    XSizeHints size_hints(::Window w);
    ::Window active_window();
    int screen_width();
    int screen_height();

    // A plain window of another client, mapped and managed by the window manager.
    ::Window create_foreign_window(int x, int y, int width, int height);
    // Asks the window manager to close `w` (what its close button does).
    void request_close(::Window w);

  private:
    std::vector<unsigned char> property(::Window w, const char* name, Atom* type, int* format,
                                        unsigned long* count);
    Display* display_ = nullptr;
};

} // namespace brumeta::x11_test
