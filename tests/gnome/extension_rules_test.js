// The extension's own decisions, run under gjs without a shell, against the copy the shell of
// GNOME 45+ loads (ES module). Usage: gjs -m extension_rules_test.js <folder of that copy>
import System from 'system';

const [folder] = ARGV;
const rules = await import(`file://${folder}/rules.js`);

let failures = 0;
function check(name, actual, expected) {
    const a = JSON.stringify(actual);
    const e = JSON.stringify(expected);
    if (a !== e) {
        failures++;
        printerr(`FAIL ${name}: got ${a}, expected ${e}`);
    }
}

// Who is answered.
for (const [sender, owner, expected] of [
    [':1.42', ':1.42', true],
    [':1.43', ':1.42', false],
    [':1.42', null, false],
    ['', '', false],
    [null, null, false],
])
    check(`callerAllowed(${sender}, ${owner})`, rules.callerAllowed(sender, owner), expected);

// What the clipboard may show.
for (const [types, expected] of [
    [['text/plain;charset=utf-8', 'UTF8_STRING'], true],
    [['text/plain', 'x-kde-passwordManagerHint'], false],
    [['x-kde-passwordManagerHint'], false],
    [[], false],
    [null, false],
])
    check(`clipboardReadable(${types})`, rules.clipboardReadable(types), expected);

// Panels: on the monitor with the pointer, centred in its work area, never off its top-left.
const monitors = [{x: 0, y: 0, width: 1280, height: 800}, {x: 1280, y: 0, width: 1920, height: 1080}];
check('pointer on the second monitor', rules.monitorAt(monitors, 1300, 10), 1);
check('pointer on the first monitor', rules.monitorAt(monitors, 1279, 799), 0);
check('pointer outside every monitor', rules.monitorAt(monitors, -5, 2000), 0);
check('centred in a work area below a top bar',
    rules.centredOn({x: 0, y: 32, width: 1280, height: 768}, 640, 420), {x: 320, y: 206});
check('centred on a second monitor', rules.centredOn({x: 1280, y: 0, width: 1920, height: 1080}, 641, 421),
    {x: 1919, y: 329});
check('larger than the area', rules.centredOn({x: 10, y: 20, width: 300, height: 200}, 640, 420), {x: 10, y: 20});

// Paste keys: modifiers held around the key, every key released, nothing for a bad code.
check('Control+V', rules.keyPresses(47, true, false), [[29, true], [47, true], [47, false], [29, false]]);
check('Control+Shift+V', rules.keyPresses(47, true, true),
    [[29, true], [42, true], [47, true], [47, false], [42, false], [29, false]]);
check('Return alone', rules.keyPresses(28, false, false), [[28, true], [28, false]]);
for (const bad of [0, -1, 768, 1.5, '47'])
    check(`keyPresses(${bad})`, rules.keyPresses(bad, true, false), []);

// Windows as brumeta reads them.
check('window record', rules.windowRecord({
    id: 12345678901, frame: {x: 1, y: 2, width: 300, height: 200}, wmClass: 'org.gnome.TextEditor', pid: 77,
    focused: 1, title: 'Note', minimized: false,
}), {id: '12345678901', x: 1, y: 2, width: 300, height: 200, app: 'org.gnome.texteditor', pid: 77,
    focused: true, title: 'Note', minimized: false});
check('window without class, pid or title', rules.windowRecord({
    id: 3, frame: {x: 0, y: 0, width: 1, height: 1}, wmClass: null, pid: -1.5, focused: false, title: null,
}).app + '|' + rules.windowRecord({id: 3, frame: {x: 0, y: 0, width: 1, height: 1}, pid: undefined}).pid, '|0');

// Frames to apply: whole numbers and a size, or nothing at all.
check('good frames', rules.rectsFromJson('[{"id":"1","x":0,"y":-10,"width":640,"height":800}]'),
    [{id: '1', x: 0, y: -10, width: 640, height: 800}]);
for (const bad of ['[{"id":1,"x":0,"y":0,"width":1,"height":1}]', '[{"id":"1","x":0.5,"y":0,"width":1,"height":1}]',
    '[{"id":"1","x":0,"y":0,"width":0,"height":1}]', '{"id":"1"}', 'not json', '[null]'])
    check(`rectsFromJson(${bad})`, rules.rectsFromJson(bad), null);

// The tray: malformed entries are dropped, a separator stays, disabled entries stay disabled.
check('tray model', rules.trayModel(JSON.stringify({
    icon: '/usr/share/icons/x.svg', label: '24:59', items: [
        {id: 'open', label: 'Apri', enabled: true}, {separator: true}, {id: 'quit', label: 'Esci', enabled: false},
        {label: 'senza id'}, null, 7,
    ],
})), {icon: '/usr/share/icons/x.svg', label: '24:59', items: [
    {id: 'open', label: 'Apri', enabled: true, separator: false}, {separator: true},
    {id: 'quit', label: 'Esci', enabled: false, separator: false},
]});
for (const bad of ['', 'null', '{"items":"x"}', '[]'])
    check(`trayModel(${bad})`, rules.trayModel(bad), null);

if (failures > 0) {
    printerr(`${failures} failed`);
    System.exit(1);
}
print('all passed');
