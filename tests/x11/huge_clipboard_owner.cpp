// Copies a huge text: takes the CLIPBOARD and offers BYTES bytes of "a" as UTF8_STRING, sent in
// INCR pieces of 256 KiB made up as they go (nothing near that size is ever held). A requestor
// that stops taking pieces, or goes away, is dropped. Prints "ready" once it owns the selection
// and "sent N" whenever a transfer ends or is dropped; runs until killed.
//   huge_clipboard_owner BYTES
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr long piece = 256 * 1024;

struct Transfer {
    Atom property = None;
    unsigned long long sent = 0;
};

int ignore_errors(Display* /*d*/, XErrorEvent* /*e*/) {
    return 0; // a requestor's window that went away
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BYTES\n", argv[0]);
        return 2;
    }
    const unsigned long long total = std::strtoull(argv[1], nullptr, 10);
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom targets = XInternAtom(d, "TARGETS", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom incr = XInternAtom(d, "INCR", False);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    XSync(d, False);
    if (XGetSelectionOwner(d, clipboard) != w) {
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    const std::vector<unsigned char> bytes(piece, 'a');
    std::map<Window, Transfer> transfers;
    const auto end = [&](Window requestor) {
        std::printf("sent %llu\n", transfers[requestor].sent);
        std::fflush(stdout);
        transfers.erase(requestor);
    };
    while (true) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionRequest) {
            const auto& r = e.xselectionrequest;
            XEvent answer{};
            answer.xselection = {.type = SelectionNotify,
                                 .serial = 0,
                                 .send_event = True,
                                 .display = d,
                                 .requestor = r.requestor,
                                 .selection = r.selection,
                                 .target = r.target,
                                 .property = r.property,
                                 .time = r.time};
            if (r.target == targets) {
                const Atom offered[] = {targets, utf8};
                XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered), 2);
            } else if (r.target == utf8 && r.property != None) {
                XSelectInput(d, r.requestor, PropertyChangeMask | StructureNotifyMask);
                transfers[r.requestor] = {.property = r.property, .sent = 0};
                const long size = static_cast<long>(total);
                XChangeProperty(d, r.requestor, r.property, incr, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
            } else {
                answer.xselection.property = None;
            }
            XSendEvent(d, r.requestor, False, NoEventMask, &answer);
            XFlush(d);
        } else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
            auto it = transfers.find(e.xproperty.window);
            if (it == transfers.end() || e.xproperty.atom != it->second.property) {
                continue;
            }
            Transfer& t = it->second;
            const unsigned long long left = total - t.sent;
            const int n = static_cast<int>(left < piece ? left : piece);
            XChangeProperty(d, e.xproperty.window, t.property, utf8, 8, PropModeReplace, bytes.data(), n);
            XFlush(d);
            t.sent += static_cast<unsigned long long>(n);
            if (n == 0) {
                end(e.xproperty.window);
            }
        } else if (e.type == DestroyNotify && transfers.contains(e.xdestroywindow.window)) {
            end(e.xdestroywindow.window);
        } else if (e.type == SelectionClear) {
            return 0;
        }
    }
}
