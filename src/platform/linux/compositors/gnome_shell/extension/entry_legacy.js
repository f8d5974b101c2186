// GNOME Shell 43 and 44: the extension's entry point in the shell's legacy imports.
/* exported init */
const {Gio, GLib, Meta, Shell, St, Clutter} = imports.gi;
const Main = imports.ui.main;
const PanelMenu = imports.ui.panelMenu;
const PopupMenu = imports.ui.popupMenu;
const Me = imports.misc.extensionUtils.getCurrentExtension();

class BrumetaExtension {
    enable() {
        this._service = Me.imports.service.createService({
            Gio, GLib, Meta, Shell, St, Clutter, Main, PanelMenu, PopupMenu, rules: Me.imports.rules,
        });
        this._service.enable();
    }

    disable() {
        this._service.disable();
        this._service = null;
    }
}

function init() {
    return new BrumetaExtension();
}
