// GNOME Shell 45 and later: the extension's entry point as an ES module.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import St from 'gi://St';
import Clutter from 'gi://Clutter';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import * as PanelMenu from 'resource:///org/gnome/shell/ui/panelMenu.js';
import * as PopupMenu from 'resource:///org/gnome/shell/ui/popupMenu.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

import * as rules from './rules.js';
import {createService} from './service.js';

export default class BrumetaExtension extends Extension {
    enable() {
        this._service = createService({Gio, GLib, Meta, Shell, St, Clutter, Main, PanelMenu, PopupMenu, rules});
        this._service.enable();
    }

    disable() {
        this._service.disable();
        this._service = null;
    }
}
