// What the extension decides without asking the shell: who may call, what the clipboard may
// show, where a panel goes, which keys a paste presses, how a window is described, what the
// tray shows. Plain functions over plain values, loaded by the shell and by the gjs tests alike.
/* exported BRUMETA_BUS_NAME, PASSWORD_HINT_TYPE, callerAllowed, clipboardReadable, centredOn,
   monitorAt, keyPresses, appIdOf, windowRecord, trayModel, rectsFromJson */

var BRUMETA_BUS_NAME = 'com.mirapo.brumeta';
// Password managers mark what they copy with this type; nothing so marked is read.
var PASSWORD_HINT_TYPE = 'x-kde-passwordManagerHint';

// Only the process that owns brumeta's bus name is answered; no owner, no answer.
function callerAllowed(sender, owner) {
    return typeof sender === 'string' && sender.length > 0 && sender === owner;
}

// Whether a clipboard offering these types may be read at all.
function clipboardReadable(types) {
    return Array.isArray(types) && types.length > 0 && !types.includes(PASSWORD_HINT_TYPE);
}

// The index of the monitor holding the point, else the first one.
function monitorAt(monitors, x, y) {
    const index = monitors.findIndex(m => x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height);
    return index >= 0 ? index : 0;
}

// The top-left corner that centres a frame of this size on the area, kept inside it where it
// fits (a frame larger than the area starts at its top-left corner).
function centredOn(area, width, height) {
    const place = (start, room, size) => start + Math.max(0, Math.floor((room - size) / 2));
    return {x: place(area.x, area.width, width), y: place(area.y, area.height, height)};
}

// Linux input event codes of the modifiers a paste holds.
const KEY_LEFTCTRL = 29;
const KEY_LEFTSHIFT = 42;

// The presses and releases of one key with Control and Shift held: modifiers down first, the
// key down and up, modifiers up in reverse, so no key is left held.
function keyPresses(code, control, shift) {
    if (!Number.isInteger(code) || code <= 0 || code > 767)
        return [];
    const held = [];
    if (control)
        held.push(KEY_LEFTCTRL);
    if (shift)
        held.push(KEY_LEFTSHIFT);
    return [
        ...held.map(k => [k, true]),
        [code, true],
        [code, false],
        ...held.reverse().map(k => [k, false]),
    ];
}

// An application's id from its window class (the Wayland app id), lower case: windows of one
// application share it.
function appIdOf(wmClass) {
    if (typeof wmClass !== 'string' || wmClass.length === 0)
        return '';
    return wmClass.toLowerCase();
}

// A window as brumeta sees it.
function windowRecord({id, frame, wmClass, pid, focused, title, minimized}) {
    return {
        id: String(id),
        x: frame.x,
        y: frame.y,
        width: frame.width,
        height: frame.height,
        app: appIdOf(wmClass),
        pid: Number.isInteger(pid) ? pid : 0,
        focused: Boolean(focused),
        title: typeof title === 'string' ? title : '',
        minimized: Boolean(minimized),
    };
}

// The tray as brumeta describes it: {icon, label, items: [{id, label, enabled, separator}]}.
// Anything malformed is dropped rather than shown half; null when nothing usable is left.
function trayModel(json) {
    let value;
    try {
        value = JSON.parse(json);
    } catch (e) {
        return null;
    }
    if (value === null || typeof value !== 'object' || !Array.isArray(value.items))
        return null;
    const items = value.items.filter(item => item && (item.separator === true ||
        (typeof item.id === 'string' && typeof item.label === 'string'))).map(item => item.separator === true
        ? {separator: true}
        : {id: item.id, label: item.label, enabled: item.enabled !== false, separator: false});
    return {
        icon: typeof value.icon === 'string' ? value.icon : '',
        label: typeof value.label === 'string' ? value.label : '',
        items,
    };
}

// A list of frames sent as JSON: [{id, x, y, width, height}], whole numbers only.
function rectsFromJson(json) {
    let value;
    try {
        value = JSON.parse(json);
    } catch (e) {
        return null;
    }
    if (!Array.isArray(value))
        return null;
    const whole = v => Number.isInteger(v);
    const good = value.every(r => r && typeof r.id === 'string' && whole(r.x) && whole(r.y) &&
        whole(r.width) && whole(r.height) && r.width > 0 && r.height > 0);
    return good ? value : null;
}
