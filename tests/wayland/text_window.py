#!/usr/bin/python3
# A native GTK text window (run with GDK_BACKEND=wayland): prints "ready" once its field has the
# keyboard focus, "unfocused" each time it loses it (a panel took the keyboard), and
# "text: <content>" each time the content changes. Optional arguments: the app_id and the title.
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

GLib.set_prgname(sys.argv[1] if len(sys.argv) > 1 else "campo-di-testo")  # the window's app_id


def say(line):
    print(line, flush=True)


window = Gtk.Window(title=sys.argv[2] if len(sys.argv) > 2 else "campo di testo")
field = Gtk.Entry()
window.add(field)
field.connect("changed", lambda f: say("text: " + f.get_text()))
announced = []


def focused(*_):
    if not announced:
        announced.append(True)
        say("ready")
    return False


def unfocused(*_):
    say("unfocused")
    return False


window.connect("focus-in-event", focused)
window.connect("focus-out-event", unfocused)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
