// The extension's work inside the shell: one D-Bus object that lends brumeta the clipboard,
// global keys, key presses, placement of its panels, other applications' windows and a place in
// the top bar. Nothing exists before enable(); disable() takes all of it away again. Only the
// process that owns brumeta's bus name is answered, and the signals go to it alone.
/* exported createService */

function createService({Gio, GLib, Meta, Shell, St, Clutter, Main, PanelMenu, PopupMenu, rules}) {
    const PATH = '/com/mirapo/brumeta/Shell';
    const IFACE = 'com.mirapo.brumeta.Shell';
    const VERSION = 1;
    const XML = `<node><interface name="${IFACE}">
      <method name="Version"><arg type="u" direction="out"/></method>
      <method name="ClipboardTypes"><arg type="as" direction="out"/></method>
      <method name="ClipboardText"><arg type="b" direction="out"/><arg type="s" direction="out"/></method>
      <method name="ClipboardPng"><arg type="b" direction="out"/><arg type="ay" direction="out"/></method>
      <method name="SetClipboardText"><arg type="s" direction="in"/></method>
      <method name="SetClipboardPng"><arg type="ay" direction="in"/></method>
      <signal name="ClipboardChanged"><arg type="u"/><arg type="as"/></signal>
      <method name="GrabAccelerator"><arg type="s" direction="in"/><arg type="u" direction="out"/></method>
      <method name="UngrabAccelerator"><arg type="u" direction="in"/></method>
      <signal name="Accelerator"><arg type="u"/></signal>
      <method name="PostKey"><arg type="u" direction="in"/><arg type="b" direction="in"/>
        <arg type="b" direction="in"/></method>
      <method name="FocusedWindowClass"><arg type="s" direction="out"/></method>
      <method name="ShowWindow"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
      <method name="Windows"><arg type="s" direction="out"/></method>
      <method name="SetFrames"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
      <method name="Activate"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
      <method name="WorkArea"><arg type="s" direction="in"/><arg type="(iiii)" direction="out"/></method>
      <method name="DisplayBounds"><arg type="(iiii)" direction="out"/></method>
      <method name="SetTray"><arg type="s" direction="in"/></method>
      <signal name="TrayActivated"><arg type="s"/></signal>
      <signal name="Ready"/>
    </interface></node>`;
    // How long ShowWindow waits for a window brumeta is mapping.
    const SHOW_WAIT_MS = 3000;
    const SETTLE_STEP_MS = 50;
    const SETTLE_STEPS = 20;

    let exported = null;
    let nameWatch = 0;
    let owner = null;
    let ownerPid = 0;
    let selectionChanged = 0;
    let acceleratorActivated = 0;
    let serial = 0;
    let keyboard = null;
    let tray = null;
    let trayShape = ''; // the icon and menu the top bar shows now
    let trayLabel = null;
    const grabs = new Map();
    const pendingShows = new Set();
    const settling = new Set(); // timeouts that keep a shown panel centred while it settles

    function emitToOwner(signal, variant) {
        if (owner !== null)
            Gio.DBus.session.emit_signal(owner, PATH, IFACE, signal, variant);
    }

    function allowed(invocation) {
        if (rules.callerAllowed(invocation.get_sender(), owner))
            return true;
        invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied',
            `only the owner of ${rules.BRUMETA_BUS_NAME} is answered`);
        return false;
    }

    function refuse(invocation, why) {
        invocation.return_dbus_error('com.mirapo.brumeta.Shell.Refused', why);
    }

    // --- clipboard ---

    const clipboard = () => St.Clipboard.get_default();
    const CLIPBOARD = () => St.ClipboardType.CLIPBOARD;

    function onSelectionChanged(selection, type) {
        if (type !== Meta.SelectionType.SELECTION_CLIPBOARD || owner === null)
            return;
        serial = (serial + 1) % 0xffffffff;
        const types = selection.get_mimetypes(type) ?? [];
        emitToOwner('ClipboardChanged', new GLib.Variant('(uas)', [serial, types]));
    }

    function readableTypes(invocation) {
        const types = clipboard().get_mimetypes(CLIPBOARD()) ?? [];
        if (!rules.clipboardReadable(types)) {
            refuse(invocation, types.length === 0 ? 'the clipboard is empty' : 'marked as a password');
            return null;
        }
        return types;
    }

    // --- keys ---

    function onAccelerator(display, action) {
        if (grabs.has(action))
            emitToOwner('Accelerator', new GLib.Variant('(u)', [action]));
    }

    function ungrab(action) {
        global.display.ungrab_accelerator(action);
        Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action), Shell.ActionMode.NONE);
        grabs.delete(action);
    }

    function virtualKeyboard() {
        if (keyboard === null) {
            keyboard = Clutter.get_default_backend().get_default_seat()
                .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        }
        return keyboard;
    }

    // --- windows ---

    const listedTypes = () => [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.UTILITY];

    function allWindows() {
        return global.get_window_actors().map(a => a.meta_window)
            .filter(w => w && listedTypes().includes(w.get_window_type()));
    }

    function windowById(id) {
        return allWindows().find(w => String(w.get_id()) === id) ?? null;
    }

    function rectTuple(r) {
        return new GLib.Variant('((iiii))', [[r.x, r.y, r.width, r.height]]);
    }

    function primaryWorkArea() {
        const index = Main.layoutManager.primaryIndex;
        return global.workspace_manager.get_active_workspace().get_work_area_for_monitor(index);
    }

    // Centres brumeta's window on the monitor with the pointer and gives it the focus. Mutter
    // places a window of its own accord when it first shows it, which may come after our move:
    // for a short while the frame is put back in the centre whenever it is found elsewhere.
    function place(window) {
        const [x, y] = global.get_pointer();
        const monitors = Main.layoutManager.monitors.map(m => ({x: m.x, y: m.y, width: m.width, height: m.height}));
        const index = rules.monitorAt(monitors, x, y);
        const area = global.workspace_manager.get_active_workspace().get_work_area_for_monitor(index);
        const centre = () => {
            const frame = window.get_frame_rect();
            const at = rules.centredOn(area, frame.width, frame.height);
            if (frame.x !== at.x || frame.y !== at.y)
                window.move_frame(true, at.x, at.y);
        };
        window.make_above();
        centre();
        Main.activateWindow(window);
        let checks = 0;
        const id = GLib.timeout_add(GLib.PRIORITY_DEFAULT, SETTLE_STEP_MS, () => {
            const done = ++checks >= SETTLE_STEPS || window.get_compositor_private() === null;
            if (!done)
                centre();
            if (done)
                settling.delete(id);
            return done ? GLib.SOURCE_REMOVE : GLib.SOURCE_CONTINUE;
        });
        settling.add(id);
    }

    function ownersWindowTitled(title) {
        return global.get_window_actors().map(a => a.meta_window)
            .find(w => w && w.get_pid() === ownerPid && w.get_title() === title) ?? null;
    }

    // Answers once a window of brumeta with this title exists and has a size, or after a wait.
    function showWhenMapped(title, invocation) {
        const show = {handlers: [], timeout: 0};
        const finish = answer => {
            show.handlers.forEach(([object, id]) => object.disconnect(id));
            if (show.timeout)
                GLib.source_remove(show.timeout);
            pendingShows.delete(show);
            invocation.return_value(new GLib.Variant('(b)', [answer]));
        };
        show.finish = finish;
        const attempt = () => {
            const window = ownersWindowTitled(title);
            if (window === null || window.get_frame_rect().width === 0)
                return false;
            place(window);
            finish(true);
            return true;
        };
        if (attempt())
            return;
        pendingShows.add(show);
        const recheck = () => {
            if (pendingShows.has(show))
                attempt();
        };
        show.handlers.push([global.display, global.display.connect('window-created', (d, w) => {
            show.handlers.push([w, w.connect('size-changed', recheck)]);
            show.handlers.push([w, w.connect('notify::title', recheck)]);
            recheck();
        })]);
        show.timeout = GLib.timeout_add(GLib.PRIORITY_DEFAULT, SHOW_WAIT_MS, () => {
            show.timeout = 0;
            if (!attempt())
                finish(false);
            return GLib.SOURCE_REMOVE;
        });
    }

    // --- tray ---

    function removeTray() {
        if (tray !== null) {
            tray.destroy();
            tray = null;
            trayShape = '';
            trayLabel = null;
        }
    }

    function setTrayLabel(text) {
        trayLabel.text = text;
        trayLabel.visible = text.length > 0;
    }

    // A model that differs only in its text (the countdown, every second) changes the text alone:
    // a menu the person has open stays open.
    function showTray(model) {
        const shape = JSON.stringify({icon: model.icon, items: model.items});
        if (tray !== null && shape === trayShape) {
            setTrayLabel(model.label);
            return;
        }
        removeTray();
        trayShape = shape;
        tray = new PanelMenu.Button(0.0, 'brumeta', false);
        const box = new St.BoxLayout({style_class: 'panel-status-menu-box'});
        const icon = new St.Icon({style_class: 'system-status-icon'});
        if (model.icon.startsWith('/'))
            icon.gicon = Gio.FileIcon.new(Gio.File.new_for_path(model.icon));
        else
            icon.icon_name = model.icon || 'edit-paste-symbolic';
        box.add_child(icon);
        trayLabel = new St.Label({y_align: Clutter.ActorAlign.CENTER});
        setTrayLabel(model.label);
        box.add_child(trayLabel);
        tray.add_child(box);
        for (const item of model.items) {
            if (item.separator) {
                tray.menu.addMenuItem(new PopupMenu.PopupSeparatorMenuItem());
                continue;
            }
            const entry = new PopupMenu.PopupMenuItem(item.label);
            entry.setSensitive(item.enabled);
            entry.connect('activate', () => emitToOwner('TrayActivated', new GLib.Variant('(s)', [item.id])));
            tray.menu.addMenuItem(entry);
        }
        Main.panel.addToStatusArea('brumeta', tray);
    }

    // What brumeta lent out ends with it: keys grabbed for a process that is gone would stay.
    function forgetOwner() {
        owner = null;
        ownerPid = 0;
        for (const action of [...grabs.keys()])
            ungrab(action);
        removeTray();
        for (const show of [...pendingShows])
            show.finish(false);
        for (const id of settling)
            GLib.source_remove(id);
        settling.clear();
    }

    // Also once at enable() when brumeta already runs: it takes its keys again after the shell
    // disabled the extension (the lock screen does).
    function ownerAppeared(connection, name, uniqueName) {
        owner = uniqueName;
        emitToOwner('Ready', null);
        connection.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
            'GetConnectionUnixProcessID', new GLib.Variant('(s)', [uniqueName]), new GLib.VariantType('(u)'),
            Gio.DBusCallFlags.NONE, -1, null, (c, result) => {
                try {
                    const [pid] = c.call_finish(result).deepUnpack();
                    if (owner === uniqueName)
                        ownerPid = pid;
                } catch (e) {
                    logError(e, 'brumeta: pid of its owner');
                }
            });
    }

    const service = {
        VersionAsync(params, invocation) {
            if (allowed(invocation))
                invocation.return_value(new GLib.Variant('(u)', [VERSION]));
        },
        ClipboardTypesAsync(params, invocation) {
            if (allowed(invocation))
                invocation.return_value(new GLib.Variant('(as)', [clipboard().get_mimetypes(CLIPBOARD()) ?? []]));
        },
        ClipboardTextAsync(params, invocation) {
            if (!allowed(invocation) || readableTypes(invocation) === null)
                return;
            clipboard().get_text(CLIPBOARD(), (c, text) =>
                invocation.return_value(new GLib.Variant('(bs)', [text !== null, text ?? ''])));
        },
        ClipboardPngAsync(params, invocation) {
            if (!allowed(invocation))
                return;
            const types = readableTypes(invocation);
            if (types === null)
                return;
            if (!types.includes('image/png')) {
                invocation.return_value(new GLib.Variant('(bay)', [false, []]));
                return;
            }
            clipboard().get_content(CLIPBOARD(), 'image/png', (c, bytes) => {
                const data = bytes ? bytes.get_data() : null;
                invocation.return_value(new GLib.Variant('(bay)', [data !== null && data.length > 0, data ?? []]));
            });
        },
        SetClipboardTextAsync([text], invocation) {
            if (!allowed(invocation))
                return;
            clipboard().set_text(CLIPBOARD(), text);
            invocation.return_value(null);
        },
        SetClipboardPngAsync([png], invocation) {
            if (!allowed(invocation))
                return;
            clipboard().set_content(CLIPBOARD(), 'image/png', new GLib.Bytes(png));
            invocation.return_value(null);
        },
        GrabAcceleratorAsync([accelerator], invocation) {
            if (!allowed(invocation))
                return;
            const action = global.display.grab_accelerator(accelerator, Meta.KeyBindingFlags.NONE);
            if (action !== Meta.KeyBindingAction.NONE) {
                Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action),
                    Shell.ActionMode.NORMAL | Shell.ActionMode.OVERVIEW);
                grabs.set(action, accelerator);
            }
            invocation.return_value(new GLib.Variant('(u)', [action]));
        },
        UngrabAcceleratorAsync([action], invocation) {
            if (!allowed(invocation))
                return;
            if (grabs.has(action))
                ungrab(action);
            invocation.return_value(null);
        },
        PostKeyAsync([code, control, shift], invocation) {
            if (!allowed(invocation))
                return;
            const presses = rules.keyPresses(code, control, shift);
            if (presses.length === 0) {
                refuse(invocation, `no such key: ${code}`);
                return;
            }
            const device = virtualKeyboard();
            let time = GLib.get_monotonic_time();
            for (const [key, down] of presses)
                device.notify_key(time++, key, down ? Clutter.KeyState.PRESSED : Clutter.KeyState.RELEASED);
            invocation.return_value(null);
        },
        FocusedWindowClassAsync(params, invocation) {
            if (allowed(invocation))
                invocation.return_value(new GLib.Variant('(s)', [global.display.focus_window?.get_wm_class() ?? '']));
        },
        ShowWindowAsync([title], invocation) {
            if (allowed(invocation))
                showWhenMapped(title, invocation);
        },
        WindowsAsync(params, invocation) {
            if (!allowed(invocation))
                return;
            const focus = global.display.focus_window;
            const records = allWindows().map(w => rules.windowRecord({
                id: w.get_id(),
                frame: w.get_frame_rect(),
                wmClass: w.get_wm_class(),
                pid: w.get_pid(),
                focused: w === focus,
                title: w.get_title(),
                minimized: w.minimized,
            }));
            invocation.return_value(new GLib.Variant('(s)', [JSON.stringify(records)]));
        },
        SetFramesAsync([json], invocation) {
            if (!allowed(invocation))
                return;
            const frames = rules.rectsFromJson(json);
            if (frames === null) {
                refuse(invocation, 'malformed frames');
                return;
            }
            let all = true;
            for (const frame of frames) {
                const window = windowById(frame.id);
                if (window === null) {
                    all = false;
                    continue;
                }
                if (window.get_maximized() !== 0)
                    window.unmaximize(Meta.MaximizeFlags.BOTH);
                // A new size takes effect when the window draws at it, and a window the others
                // cover gets no chance to draw: resized where it stood, under another window
                // that had just grown over it, it kept its old frame. The position alone is
                // applied at once, so each window first goes where it will be seen.
                window.move_frame(true, frame.x, frame.y);
                window.move_resize_frame(true, frame.x, frame.y, frame.width, frame.height);
            }
            invocation.return_value(new GLib.Variant('(b)', [all]));
        },
        ActivateAsync([id], invocation) {
            if (!allowed(invocation))
                return;
            const window = windowById(id);
            if (window !== null)
                Main.activateWindow(window);
            invocation.return_value(new GLib.Variant('(b)', [window !== null]));
        },
        WorkAreaAsync([id], invocation) {
            if (!allowed(invocation))
                return;
            const window = id === '' ? null : windowById(id);
            invocation.return_value(rectTuple(window ? window.get_work_area_current_monitor() : primaryWorkArea()));
        },
        DisplayBoundsAsync(params, invocation) {
            if (allowed(invocation))
                invocation.return_value(rectTuple(Main.layoutManager.primaryMonitor));
        },
        SetTrayAsync([json], invocation) {
            if (!allowed(invocation))
                return;
            const model = rules.trayModel(json);
            if (model === null || model.items.length === 0)
                removeTray();
            else
                showTray(model);
            invocation.return_value(null);
        },
    };

    return {
        enable() {
            exported = Gio.DBusExportedObject.wrapJSObject(XML, service);
            exported.export(Gio.DBus.session, PATH);
            nameWatch = Gio.bus_watch_name_on_connection(Gio.DBus.session, rules.BRUMETA_BUS_NAME,
                Gio.BusNameWatcherFlags.NONE, ownerAppeared, () => forgetOwner());
            selectionChanged = global.display.get_selection().connect('owner-changed', onSelectionChanged);
            acceleratorActivated = global.display.connect('accelerator-activated', onAccelerator);
        },
        disable() {
            forgetOwner();
            global.display.disconnect(acceleratorActivated);
            global.display.get_selection().disconnect(selectionChanged);
            Gio.bus_unwatch_name(nameWatch);
            exported.unexport();
            exported = null;
            keyboard = null;
        },
    };
}
