import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SettingsView } from '../../src/views/settings/SettingsView';
import { advance, byText, click, mountWith, settle, texts } from './dom';
import { fail, FakeTransport, MODULE_IDS, modules } from './fakeTransport';

const card = (root: ParentNode, id: string) => root.querySelector(`[data-module="${id}"]`) as HTMLElement;
const nameButton = (root: ParentNode, id: string) => card(root, id).querySelector('button.module-name') as HTMLButtonElement;
const moduleSwitch = (root: ParentNode, id: string) => card(root, id).querySelector('button.toggle-track') as HTMLElement;

describe('settings view layout', () => {
  it('shows the header, the nine modules in the order received and the three sections', async () => {
    const transport = new FakeTransport({ list_modules: () => modules('shelf') });
    const { root } = await mountWith(transport, <SettingsView />);

    expect(texts(root, 'header h1, header p')).toEqual(['brumeta', 'Impostazioni']);
    expect(texts(root, 'h2')).toEqual(['Moduli', 'Permessi macOS', 'Desktop', 'Avvio']);
    expect(texts(root, '.module-card .module-name')).toEqual([
      'Window Manager',
      'Launcher',
      'Clipboard Manager',
      'Snippet Manager',
      'Shelf▸',
      'Quick Task Capture',
      'Pomodoro Timer',
      'Emoji & Simboli',
      'Dev Scratchpad',
    ]);
    expect([...root.querySelectorAll('.module-card')].map((c) => c.getAttribute('data-module'))).toEqual([...MODULE_IDS]);
    expect(moduleSwitch(root, 'shelf').getAttribute('data-on')).toBe('true');
    expect(moduleSwitch(root, 'launcher').getAttribute('aria-pressed')).toBe('false');
  });

  it('shows an unknown module by its id', async () => {
    const transport = new FakeTransport({ list_modules: () => [{ id: 'nuovo', enabled: true }] });
    const { root } = await mountWith(transport, <SettingsView />);
    expect(texts(root, '.module-name')).toEqual(['nuovo▸']);
  });

  it('lists the permissions with their state and opens the pane of a missing one', async () => {
    const transport = new FakeTransport({
      get_permission_status: () => [
        { kind: 'accessibility', granted: false },
        { kind: 'screen_recording', granted: true },
        { kind: 'camera', granted: false },
      ],
    });
    const { root } = await mountWith(transport, <SettingsView />);
    const rows = [...root.querySelectorAll('[data-kind]')];
    expect(rows.map((r) => r.textContent)).toEqual([
      'AccessibilityNon concessoApri impostazioni',
      'Registrazione schermoConcesso',
      'cameraNon concessoApri impostazioni',
    ]);
    await click(byText(rows[0]!, 'button', 'Apri impostazioni'));
    expect(transport.argsOf('open_permission_settings')).toEqual([{ kind: 'accessibility' }]);
    // The list is read once, when the view is mounted.
    expect(transport.count('get_permission_status')).toBe(1);
  });
});

describe('module switches', () => {
  it('sends the opposite state and changes only when the event arrives', async () => {
    const transport = new FakeTransport();
    const { root } = await mountWith(transport, <SettingsView />);

    await click(moduleSwitch(root, 'launcher'));
    expect(transport.argsOf('set_module_enabled')).toEqual([{ moduleId: 'launcher', enabled: true }]);
    expect(moduleSwitch(root, 'launcher').getAttribute('data-on')).toBe('false');

    transport.emit('modules://changed', modules('launcher'));
    await settle();
    expect(moduleSwitch(root, 'launcher').getAttribute('data-on')).toBe('true');
    expect(nameButton(root, 'launcher').disabled).toBe(false);

    await click(moduleSwitch(root, 'launcher'));
    expect(transport.argsOf('set_module_enabled')[1]).toEqual({ moduleId: 'launcher', enabled: false });
  });

  it('stays as it was when the command fails', async () => {
    const transport = new FakeTransport({ set_module_enabled: fail('database is locked') });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { root } = await mountWith(transport, <SettingsView />);
    await click(moduleSwitch(root, 'shelf'));
    expect(transport.count('set_module_enabled')).toBe(1);
    expect(moduleSwitch(root, 'shelf').getAttribute('data-on')).toBe('false');
  });

  it('does not let a late list answer overwrite a newer event', async () => {
    let answer: (v: unknown) => void = () => {};
    const transport = new FakeTransport({ list_modules: () => new Promise((r) => (answer = r)) });
    const { root } = await mountWith(transport, <SettingsView />);
    transport.emit('modules://changed', modules('shelf'));
    answer(modules());
    await settle();
    expect(moduleSwitch(root, 'shelf').getAttribute('data-on')).toBe('true');
  });

  it('stops listening when the view goes away', async () => {
    const transport = new FakeTransport();
    const view = await mountWith(transport, <SettingsView />);
    expect(transport.listenerCount('modules://changed')).toBe(1);
    view.unmount();
    expect(transport.listenerCount('modules://changed')).toBe(0);
  });
});

describe('expanding modules', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('lets a disabled module be neither clicked nor marked with an arrow', async () => {
    const transport = new FakeTransport({ list_modules: () => modules('launcher') });
    const { root } = await mountWith(transport, <SettingsView />);
    const shelf = nameButton(root, 'shelf');
    expect(shelf.disabled).toBe(true);
    expect(shelf.querySelector('.module-arrow')).toBeNull();
    await click(shelf);
    expect(card(root, 'shelf').querySelector('.module-body')).toBeNull();
    expect(transport.count('shelf_get_hotkey')).toBe(0);
  });

  it('opens one module at a time and closes the open one on a second click', async () => {
    const transport = new FakeTransport({ list_modules: () => modules('launcher', 'shelf') });
    const { root } = await mountWith(transport, <SettingsView />);
    const body = (id: string) => card(root, id).querySelector('.module-body');

    await click(nameButton(root, 'launcher'));
    expect(body('launcher')).not.toBeNull();
    expect(nameButton(root, 'launcher').textContent).toBe('Launcher▾');

    await click(nameButton(root, 'shelf'));
    expect(body('launcher')).toBeNull();
    expect(body('shelf')?.textContent).toContain('Hotkey di apertura');
    expect(nameButton(root, 'launcher').textContent).toBe('Launcher▸');

    await click(nameButton(root, 'shelf'));
    expect(body('shelf')).toBeNull();
  });

  it('hides the section of a module switched off and brings it back when switched on', async () => {
    const transport = new FakeTransport({ list_modules: () => modules('shelf', 'launcher') });
    const { root } = await mountWith(transport, <SettingsView />);
    await click(nameButton(root, 'shelf'));
    expect(transport.count('shelf_get_hotkey')).toBe(1);

    transport.emit('modules://changed', modules('launcher'));
    await settle();
    expect(card(root, 'shelf').querySelector('.module-body')).toBeNull();

    transport.emit('modules://changed', modules('launcher', 'shelf'));
    await settle();
    expect(card(root, 'shelf').querySelector('.module-body')).not.toBeNull();
    // Each showing loads the section again.
    expect(transport.count('shelf_get_hotkey')).toBe(2);

    // Not when another module was opened meanwhile.
    transport.emit('modules://changed', modules('launcher'));
    await settle();
    await click(nameButton(root, 'launcher'));
    transport.emit('modules://changed', modules('launcher', 'shelf'));
    await settle();
    expect(card(root, 'shelf').querySelector('.module-body')).toBeNull();
    expect(card(root, 'launcher').querySelector('.module-body')).not.toBeNull();
  });

  it('stops the pomodoro reload when the launcher is opened', async () => {
    const transport = new FakeTransport({ list_modules: () => modules('launcher', 'pomodoro_timer') });
    const { root } = await mountWith(transport, <SettingsView />);
    await click(nameButton(root, 'pomodoro_timer'));
    await advance(4000);
    expect(transport.count('pomodoro_status')).toBe(3);

    await click(nameButton(root, 'launcher'));
    await advance(10000);
    expect(transport.count('pomodoro_status')).toBe(3);
  });

  it('stops the snippet paused-state reload when the module is switched off', async () => {
    const transport = new FakeTransport({ list_modules: () => modules('snippet_manager') });
    const { root } = await mountWith(transport, <SettingsView />);
    await click(nameButton(root, 'snippet_manager'));
    await advance(3000);
    expect(transport.count('snippets_is_paused')).toBe(3);

    transport.emit('modules://changed', modules());
    await settle();
    await advance(6000);
    expect(transport.count('snippets_is_paused')).toBe(3);
  });
});

describe('start at login', () => {
  it.each([
    [false, 'login_item.enable', 'true'],
    [true, 'login_item.disable', 'false'],
  ])('from %s calls %s and shows the state read again', async (initial, op, after) => {
    let state = initial;
    const transport = new FakeTransport({
      'login_item.is_enabled': () => state,
      'login_item.enable': () => ((state = true), null),
      'login_item.disable': () => ((state = false), null),
    });
    const { root } = await mountWith(transport, <SettingsView />);
    const section = root.querySelector('[aria-label="Avvio"]')!;
    expect(section.textContent).toContain('Avvia brumeta automaticamente al login');
    const toggle = section.querySelector('.toggle-track')!;
    expect(toggle.getAttribute('data-on')).toBe(String(initial));

    await click(toggle);
    expect(transport.cmds().filter((c) => c.startsWith('login_item.'))).toEqual([
      'login_item.is_enabled',
      op,
      'login_item.is_enabled',
    ]);
    expect(toggle.getAttribute('data-on')).toBe(after);
  });

  it('shows the real state when enabling fails', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const transport = new FakeTransport({ 'login_item.enable': fail('cartella autostart non scrivibile') });
    const { root } = await mountWith(transport, <SettingsView />);
    const toggle = root.querySelector('[aria-label="Avvio"] .toggle-track')!;
    await click(toggle);
    expect(transport.count('login_item.is_enabled')).toBe(2);
    expect(toggle.getAttribute('data-on')).toBe('false');
  });
});

describe('desktop notices', () => {
  it('shows nothing on a desktop that lacks nothing, and the lines on top when they come', async () => {
    const transport = new FakeTransport();
    const { root } = await mountWith(transport, <SettingsView />);
    expect(root.querySelector('.desktop-notices')).toBeNull();

    transport.emit('desktop://notices', ['Niente area di notifica.', 'Altra riga.']);
    await settle();
    expect(texts(root, '.desktop-notice')).toEqual(['Niente area di notifica.', 'Altra riga.']);
    expect(root.querySelector('.settings')!.firstElementChild!.classList.contains('desktop-notices')).toBe(true);

    transport.emit('desktop://notices', []);
    await settle();
    expect(root.querySelector('.desktop-notices')).toBeNull();
  });

  it('reads the lines once when mounted', async () => {
    const transport = new FakeTransport({ get_desktop_notices: () => ['Niente area di notifica.'] });
    const { root } = await mountWith(transport, <SettingsView />);
    expect(texts(root, '.desktop-notice')).toEqual(['Niente area di notifica.']);
    expect(transport.count('get_desktop_notices')).toBe(1);
  });
});

describe('hotkeys not in force', () => {
  const taken = "in uso da un'altra applicazione";
  const state = (module: string, action: string | null, reason: string | null) => ({
    module,
    action,
    accelerator: 'ctrl+alt+x',
    active: reason === null,
    reason,
  });

  it('marks the module and the editor of each inactive hotkey, and follows the announced changes', async () => {
    const transport = new FakeTransport({
      list_modules: () => modules('window_manager', 'clipboard_manager', 'shelf'),
      list_hotkey_states: () => [
        state('window_manager', 'left_half', taken),
        state('window_manager', 'right_half', null),
        state('window_manager', 'maximize', 'tasto non supportato'),
        state('clipboard_manager', null, taken),
        state('shelf', null, null),
      ],
      wm_desktop_keys_note: () => 'Openbox usa Ctrl+Alt+frecce per cambiare spazio di lavoro.',
    });
    const { root } = await mountWith(transport, <SettingsView />);
    const mark = (id: string) => card(root, id).querySelector('.module-hotkey-off')?.textContent ?? null;
    expect([mark('window_manager'), mark('clipboard_manager'), mark('shelf')]).toEqual([
      '2 hotkey non attive',
      'hotkey non attiva',
      null,
    ]);

    await click(nameButton(root, 'window_manager'));
    await settle();
    const note = (action: string) =>
      root.querySelector(`[data-action="${action}"] .hotkey-state`)?.textContent ?? null;
    expect([note('left_half'), note('right_half'), note('maximize')]).toEqual([taken, null, 'tasto non supportato']);
    expect(texts(root, '.wm-desktop-note')).toEqual(['Openbox usa Ctrl+Alt+frecce per cambiare spazio di lavoro.']);

    transport.emit('hotkeys://changed', [state('window_manager', 'left_half', null), state('clipboard_manager', null, taken)]);
    await settle();
    expect(note('left_half')).toBeNull();
    expect(mark('window_manager')).toBeNull();

    await click(nameButton(root, 'clipboard_manager'));
    await settle();
    expect(texts(card(root, 'clipboard_manager'), '.hotkey-state')).toEqual([taken]);
  });

  it('where the desktop assigns the keys, shows the key it reports and follows its changes', async () => {
    const assigned = (action: string, trigger: string | null) => ({
      ...state('window_manager', action, null),
      desktop_assigns: true,
      trigger,
    });
    const transport = new FakeTransport({
      list_modules: () => modules('window_manager'),
      list_hotkey_states: () => [assigned('left_half', 'Ctrl+Alt+Left'), assigned('right_half', null)],
      wm_desktop_keys_note: () => '',
    });
    const { root } = await mountWith(transport, <SettingsView />);
    await click(nameButton(root, 'window_manager'));
    await settle();
    const note = (action: string) =>
      root.querySelector(`[data-action="${action}"] .hotkey-state`)?.textContent ?? null;
    expect(note('left_half')).toContain('ora è Ctrl+Alt+Left');
    expect(note('right_half')).toContain('non ne ha ancora assegnato uno');
    expect(card(root, 'window_manager').querySelector('.module-hotkey-off')).toBeNull();

    transport.emit('hotkeys://changed', [assigned('left_half', 'Meta+Left'), assigned('right_half', 'Meta+Right')]);
    await settle();
    expect([note('left_half'), note('right_half')].map((t) => t?.match(/ora è (\S+)\./)?.[1])).toEqual([
      'Meta+Left',
      'Meta+Right',
    ]);
  });
});


describe('desktop section', () => {
  const row = (id: string, status: string, detail: string, lines: string[] = []) => ({
    id,
    name: id,
    status,
    detail,
    lines,
  });

  it('lists each capability with its state, its step and the lines to paste, and follows changes', async () => {
    const transport = new FakeTransport({
      get_desktop_capabilities: () => [
        row('panels', 'works', 'Si aprono al centro.'),
        row('hotkeys', 'needs_action', 'Aggiungi queste righe.', ['bindsym Ctrl+Alt+v exec brumeta --toggle clipboard']),
        row('paste', 'not_possible', 'Il desktop non lo permette.'),
      ],
    });
    const { root } = await mountWith(transport, <SettingsView />);
    const section = root.querySelector('[aria-label="Desktop"]')!;
    expect(texts(section, '.capability-status')).toEqual(['Funziona', 'Serve un tuo passo', 'Non possibile qui']);
    expect(texts(section, '.capability-detail')).toEqual([
      'Si aprono al centro.',
      'Aggiungi queste righe.',
      'Il desktop non lo permette.',
    ]);
    expect(texts(section, '[data-capability="hotkeys"] .capability-lines')).toEqual([
      'bindsym Ctrl+Alt+v exec brumeta --toggle clipboard',
    ]);
    expect(section.querySelectorAll('.capability-lines').length).toBe(1);

    transport.emit('desktop://capabilities', [row('hotkeys', 'works', 'Il desktop assegna i tasti.')]);
    await settle();
    expect(texts(section, '.capability-status')).toEqual(['Funziona']);
    expect(transport.count('get_desktop_capabilities')).toBe(1);
  });
});
