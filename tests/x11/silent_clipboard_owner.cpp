// Takes the CLIPBOARD selection and then never answers a request for it, like a hung
// application. Prints "ready" once it owns the selection; runs until killed.
#include <cstdio>
#include <unistd.h>

#include <X11/Xlib.h>

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        return 1;
    }
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    XSync(d, False);
    if (XGetSelectionOwner(d, clipboard) != w) {
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    while (true) {
        pause(); // requests pile up unread
    }
}
