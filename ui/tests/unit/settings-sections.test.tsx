import type { FunctionComponent } from 'preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ClipboardSection } from '../../src/views/clipboard/ClipboardSection';
import { HotkeyOnlySection } from '../../src/views/settings/HotkeyOnlySection';
import { LauncherSection } from '../../src/views/launcher/LauncherSection';
import { moduleView } from '../../src/views/modules';
import { CommandError } from '../../src/transport';
import { formatRemaining, PomodoroSection } from '../../src/views/pomodoro/PomodoroSection';
import { SnippetSection } from '../../src/views/snippets/SnippetSection';
import { WindowManagerSection } from '../../src/views/window_manager/WindowManagerSection';
import { advance, byText, choose, click, mountWith, setChecked, settle, texts, typeInto } from './dom';
import { fail, FakeTransport, spec } from './fakeTransport';

const options = (root: ParentNode, scope = '') =>
  [...root.querySelectorAll<HTMLOptionElement>(`${scope} select option`)].map((o) => o.value);

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => vi.useRealTimers());

describe('window manager section', () => {
  it('lists the action hotkeys and sends a change for its action only', async () => {
    const transport = new FakeTransport({
      wm_list_hotkeys: () => [
        { action: 'left_half', hotkey: spec('ArrowLeft', { ctrl: true, alt: true }) },
        { action: 'cycle_same_app', hotkey: spec('Backquote', { ctrl: true, alt: true }) },
        { action: 'future_action', hotkey: spec('KeyU') },
      ],
    });
    const { root } = await mountWith(transport, <WindowManagerSection />);
    expect(texts(root, 'h3')).toEqual(['Scorciatoie', 'Layout salvati', 'File di layout']);
    expect(texts(root, '.hotkey-row > span')).toEqual(['Metà sinistra', 'Cicla finestre stessa app', 'future_action']);
    expect(options(root, '[data-action="left_half"]')).toEqual([
      'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'KeyU', 'KeyI', 'KeyJ', 'KeyK', 'KeyD', 'KeyF', 'KeyG', 'Enter', 'Backquote',
    ]);

    await setChecked(root.querySelector('[data-action="cycle_same_app"] input[name=meta]'), true);
    expect(transport.argsOf('wm_set_hotkey')).toEqual([
      { action: 'cycle_same_app', spec: spec('Backquote', { ctrl: true, alt: true, meta: true }) },
    ]);
    // Shown at once, also when the core refuses it.
    transport.handlers['wm_set_hotkey'] = fail('combinazione occupata');
    await choose(root.querySelector('[data-action="left_half"] select'), 'KeyK');
    expect((root.querySelector('[data-action="left_half"] select') as HTMLSelectElement).value).toBe('KeyK');
    expect((root.querySelector('[data-action="cycle_same_app"] input[name=meta]') as HTMLInputElement).checked).toBe(true);
  });

  it('saves a layout under the trimmed name, and nothing for a blank one', async () => {
    let saved: { id: number; name: string }[] = [];
    const transport = new FakeTransport({
      wm_list_layouts: () => saved,
      wm_save_layout: (a) => {
        saved = [{ id: 7, name: a['name'] as string }];
        return null;
      },
    });
    const { root } = await mountWith(transport, <WindowManagerSection />);
    expect(texts(root, '.list p')).toEqual(['Nessun layout salvato.']);
    const field = root.querySelector('input[placeholder="Nome layout…"]') as HTMLInputElement;
    const save = byText(root, 'button', 'Salva attuale');

    await typeInto(field, '   ');
    await click(save);
    expect(transport.count('wm_save_layout')).toBe(0);

    transport.clear();
    await typeInto(field, '  Scrivania  ');
    await click(save);
    expect(transport.argsOf('wm_save_layout')).toEqual([{ name: 'Scrivania' }]);
    expect(field.value).toBe('');
    expect(transport.cmds()).toEqual(['wm_save_layout', 'wm_list_hotkeys', 'wm_list_layouts']);
    expect(texts(root, '[data-id="7"] .ellipsis')).toEqual(['Scrivania']);
  });

  it('keeps the typed name when saving fails', async () => {
    const transport = new FakeTransport({ wm_save_layout: fail('nessuna finestra da salvare') });
    const { root } = await mountWith(transport, <WindowManagerSection />);
    const field = root.querySelector('input[placeholder="Nome layout…"]') as HTMLInputElement;
    await typeInto(field, 'Lavoro');
    await click(byText(root, 'button', 'Salva attuale'));
    expect(field.value).toBe('Lavoro');
  });

  it('applies and deletes a layout by id', async () => {
    let saved = [
      { id: 3, name: 'Casa' },
      { id: 9, name: 'Ufficio' },
    ];
    const transport = new FakeTransport({
      wm_list_layouts: () => saved,
      wm_delete_layout: (a) => ((saved = saved.filter((l) => l.id !== a['id'])), null),
    });
    const { root } = await mountWith(transport, <WindowManagerSection />);
    await click(byText(root.querySelector('[data-id="9"]')!, 'button', 'Applica'));
    expect(transport.argsOf('wm_apply_layout')).toEqual([{ id: 9 }]);
    await click(byText(root.querySelector('[data-id="3"]')!, 'button', 'Elimina'));
    expect(transport.argsOf('wm_delete_layout')).toEqual([{ id: 3 }]);
    expect(texts(root, '[data-id] .ellipsis')).toEqual(['Ufficio']);
  });

  it('exports the layouts, previews an import before writing it, and shows a bad file\'s line', async () => {
    let saved = [{ id: 3, name: 'Casa' }];
    let bad = false;
    const counts = { new: 1, changed: 1, unchanged: 2 };
    const transport = new FakeTransport({
      wm_list_layouts: () => saved,
      wm_layouts_export: () => ({ path: '/home/u/layout.txt', count: 1 }),
      wm_layouts_import_preview: () => {
        if (bad) throw new CommandError('layout.txt, riga 3: "2,5" non è un numero');
        return { path: '/home/u/layout.txt', ...counts };
      },
      wm_layouts_import_confirm: () => ((saved = [...saved, { id: 4, name: 'Ufficio' }]), counts),
    });
    const { root } = await mountWith(transport, <WindowManagerSection />);
    await click(byText(root, 'button', 'Esporta…'));
    expect(texts(root, '.file-transfer-done')).toEqual(['1 layout esportato in /home/u/layout.txt']);

    await click(byText(root, 'button', 'Importa…'));
    expect(texts(root, '.file-import-preview [role="status"]')).toEqual([
      '/home/u/layout.txt: 1 nuovo, 1 modificato, 2 invariati. Nessun layout viene eliminato.',
    ]);
    expect(transport.count('wm_layouts_import_confirm')).toBe(0);
    await click(byText(root, '.file-import-preview button', 'Importa'));
    expect(transport.count('wm_layouts_import_confirm')).toBe(1);
    expect(texts(root, '.file-transfer-done')).toEqual(['Importati: 1 nuovo, 1 modificato, 2 invariati.']);
    expect(texts(root, '[data-id] .ellipsis')).toEqual(['Casa', 'Ufficio']);

    bad = true;
    await click(byText(root, 'button', 'Importa…'));
    expect(texts(root, '.file-transfer-error')).toEqual(['layout.txt, riga 3: "2,5" non è un numero']);
    expect(root.querySelector('.file-import-preview')).toBeNull();
  });

  it('shows the text of a refused request until a later one succeeds', async () => {
    const transport = new FakeTransport({
      wm_list_layouts: () => [{ id: 4, name: 'Rotto' }],
      wm_apply_layout: fail('[json.exception.parse_error.101] parse error'),
    });
    const { root } = await mountWith(transport, <WindowManagerSection />);
    expect(root.querySelector('.wm-error')).toBeNull();
    await click(byText(root.querySelector('[data-id="4"]')!, 'button', 'Applica'));
    expect(root.querySelector('.wm-error')?.textContent).toBe('[json.exception.parse_error.101] parse error');
    transport.handlers['wm_apply_layout'] = () => null;
    await click(byText(root.querySelector('[data-id="4"]')!, 'button', 'Applica'));
    expect(root.querySelector('.wm-error')).toBeNull();
  });
});

describe('launcher section', () => {
  it.each([
    ['', 'Attiva: — (se Cmd+Space è occupato da Spotlight, viene usato Option+Space)'],
    ['Option+Space', 'Attiva: Option+Space (se Cmd+Space è occupato da Spotlight, viene usato Option+Space)'],
  ])('shows the active label %j', async (label, line) => {
    const transport = new FakeTransport({ launcher_get_hotkey_label: () => label });
    const { root } = await mountWith(transport, <LauncherSection />);
    expect(root.querySelector('.launcher-active')?.textContent).toBe(line);
    expect(texts(root, 'h3')).toEqual(['Hotkey di attivazione', 'Indice locale']);
    expect(options(root)).toEqual(['Space', 'ArrowLeft', 'ArrowRight', 'Enter', 'Backquote']);
  });

  it('reads label and hotkey back 150 ms after a successful change', async () => {
    let stored = spec('Space', { meta: true });
    let label = 'Cmd+Space';
    const transport = new FakeTransport({
      launcher_get_hotkey: () => stored,
      launcher_get_hotkey_label: () => label,
      launcher_set_hotkey: (a) => {
        stored = a['spec'] as typeof stored;
        label = ''; // the core could not bind it
        return null;
      },
    });
    const { root } = await mountWith(transport, <LauncherSection />);
    transport.clear();
    await setChecked(root.querySelector('input[name=alt]'), true);
    expect(transport.calls).toEqual([{ cmd: 'launcher_set_hotkey', args: { spec: spec('Space', { meta: true, alt: true }) } }]);
    await advance(149);
    expect(transport.count('launcher_get_hotkey_label')).toBe(0);
    await advance(1);
    expect(transport.cmds().sort()).toEqual(['launcher_get_hotkey', 'launcher_get_hotkey_label', 'launcher_set_hotkey']);
    expect(root.querySelector('.launcher-active')?.textContent).toContain('Attiva: — ');
  });

  it('does not read back after a failed change, and shows the choice all the same', async () => {
    const transport = new FakeTransport({ launcher_set_hotkey: fail('errore di scrittura') });
    const { root } = await mountWith(transport, <LauncherSection />);
    transport.clear();
    await choose(root.querySelector('select'), 'Backquote');
    await advance(1000);
    expect(transport.cmds()).toEqual(['launcher_set_hotkey']);
    expect((root.querySelector('select') as HTMLSelectElement).value).toBe('Backquote');
  });

  it('switches ranking by use off and on, and keeps the state shown when the core refuses', async () => {
    let on = true;
    const transport = new FakeTransport({
      launcher_get_rank_by_use: () => on,
      launcher_set_rank_by_use: (a) => ((on = a['value'] as boolean), null),
    });
    const { root } = await mountWith(transport, <LauncherSection />);
    expect(texts(root, 'h3')).toEqual(['Hotkey di attivazione', 'Ordine dei risultati', 'Indice locale']);
    const toggle = root.querySelector('[aria-label="Ordina i risultati anche per uso"]') as HTMLButtonElement;
    expect(toggle.getAttribute('aria-pressed')).toBe('true');
    await click(toggle);
    expect(transport.argsOf('launcher_set_rank_by_use')).toEqual([{ value: false }]);
    expect(toggle.getAttribute('aria-pressed')).toBe('false');
    transport.handlers['launcher_set_rank_by_use'] = fail('database bloccato');
    await click(toggle);
    expect(toggle.getAttribute('aria-pressed')).toBe('false');
    expect(on).toBe(false);
  });

  it('reindexes on request', async () => {
    const transport = new FakeTransport();
    const { root } = await mountWith(transport, <LauncherSection />);
    await click(byText(root, 'button', 'Reindicizza app e file'));
    expect(transport.argsOf('launcher_reindex')).toEqual([{}]);
  });

  it('shows nothing until the hotkey has been read', async () => {
    const transport = new FakeTransport({ launcher_get_hotkey: () => new Promise(() => {}) });
    const { root } = await mountWith(transport, <LauncherSection />);
    expect(root.textContent).toBe('');
  });
});

describe('clipboard section', () => {
  it('shows the hotkey and the limit, and sends the limit as a number once committed', async () => {
    const transport = new FakeTransport({ clipboard_get_max_items: () => 300 });
    const { root } = await mountWith(transport, <ClipboardSection />);
    expect(texts(root, 'h3')).toEqual(['Hotkey di apertura storico', 'Limite storico (elementi non fissati)']);
    expect(options(root)).toEqual(['KeyV', 'KeyC', 'Space', 'Backquote']);
    const field = root.querySelector('input[type=number]') as HTMLInputElement;
    expect([field.value, field.min, field.max]).toEqual(['300', '10', '5000']);

    // Typing 500 passes through 5, which would trim the history to the core's minimum.
    await typeInto(field, '5');
    await typeInto(field, '50');
    await typeInto(field, '500', true);
    expect(transport.argsOf('clipboard_set_max_items')).toEqual([{ value: 500 }]);
    // Not bounded by the view: the core clamps.
    await typeInto(field, '3', true);
    await typeInto(field, '', true);
    expect(transport.argsOf('clipboard_set_max_items')).toEqual([{ value: 500 }, { value: 3 }]);
  });

  it('sends a hotkey change with the clipboard command', async () => {
    const transport = new FakeTransport();
    const { root } = await mountWith(transport, <ClipboardSection />);
    await choose(root.querySelector('select'), 'KeyC');
    expect(transport.argsOf('clipboard_set_hotkey')).toEqual([{ spec: spec('KeyC', { ctrl: true, alt: true }) }]);
  });

  it('waits for both values before showing anything', async () => {
    const transport = new FakeTransport({ clipboard_get_max_items: () => new Promise(() => {}) });
    const { root } = await mountWith(transport, <ClipboardSection />);
    expect(root.textContent).toBe('');
  });
});

describe('snippet section', () => {
  it('creates a snippet as typed, only when both texts are not blank', async () => {
    let list = [{ id: 1, trigger: ';mail', content: 'ana@example.org' }];
    const transport = new FakeTransport({
      snippets_list: () => list,
      snippets_create: (a) => {
        const input = a['input'] as { trigger: string; content: string };
        list = [...list, { id: 2, ...input }];
        return null;
      },
    });
    const { root } = await mountWith(transport, <SnippetSection />);
    expect(texts(root, '[data-id] .ellipsis')).toEqual([';mail → ana@example.org']);
    const trigger = root.querySelector('input[placeholder=";trigger"]') as HTMLInputElement;
    const content = root.querySelector('input[placeholder="Testo espanso…"]') as HTMLInputElement;
    const add = byText(root, 'button', 'Aggiungi');

    for (const [t, c] of [['  ', 'testo'], [';x', ' \t']]) {
      await typeInto(trigger, t!);
      await typeInto(content, c!);
      await click(add);
    }
    expect(transport.count('snippets_create')).toBe(0);

    await typeInto(trigger, ' ;ciao');
    await typeInto(content, 'Ciao, come va? ');
    await click(add);
    expect(transport.argsOf('snippets_create')).toEqual([{ input: { trigger: ' ;ciao', content: 'Ciao, come va? ' } }]);
    expect([trigger.value, content.value]).toEqual(['', '']);
    expect(texts(root, '[data-id] .ellipsis')).toEqual([';mail → ana@example.org', ';ciao → Ciao, come va?']);
  });

  it('keeps the fields when the core refuses the snippet', async () => {
    const transport = new FakeTransport({ snippets_create: fail('UNIQUE constraint failed: snippets.trigger') });
    const { root } = await mountWith(transport, <SnippetSection />);
    const trigger = root.querySelector('input[placeholder=";trigger"]') as HTMLInputElement;
    await typeInto(trigger, ';a');
    await typeInto(root.querySelector('input[placeholder="Testo espanso…"]'), 'b');
    await click(byText(root, 'button', 'Aggiungi'));
    expect(trigger.value).toBe(';a');
  });

  it('deletes by id and shows the empty list text', async () => {
    let list = [{ id: 4, trigger: ';x', content: 'y' }];
    const transport = new FakeTransport({
      snippets_list: () => list,
      snippets_delete: () => ((list = []), null),
    });
    const { root } = await mountWith(transport, <SnippetSection />);
    await click(byText(root, 'button', 'Elimina'));
    expect(transport.argsOf('snippets_delete')).toEqual([{ id: 4 }]);
    expect(texts(root, '.list p')).toEqual(['Nessuno snippet ancora.']);
  });

  it('shows the paused state read every 1.5 s and the pause hotkey', async () => {
    let paused = false;
    const transport = new FakeTransport({ snippets_is_paused: () => paused });
    const view = await mountWith(transport, <SnippetSection />);
    const state = () => view.root.querySelector('.snippet-state');
    expect(state()?.textContent).toBe('Stato attuale: attivo');
    expect(state()?.querySelector('.text-accent')).not.toBeNull();
    expect(texts(view.root, 'h3')).toEqual(['File di snippet', 'Hotkey pausa/ripresa espansione']);
    expect(options(view.root)).toEqual(['KeyN', 'Space', 'Backquote']);

    paused = true;
    await advance(1499);
    expect(state()?.textContent).toBe('Stato attuale: attivo');
    await advance(1);
    expect(state()?.textContent).toBe('Stato attuale: in pausa');
    expect(state()?.querySelector('.text-danger')).not.toBeNull();

    await choose(view.root.querySelector('select'), 'Space');
    expect(transport.argsOf('snippets_set_hotkey')).toEqual([{ spec: spec('Space', { ctrl: true, alt: true }) }]);

    view.unmount();
    const before = transport.count('snippets_is_paused');
    await advance(5000);
    expect(transport.count('snippets_is_paused')).toBe(before);
  });
});

describe('pomodoro section', () => {
  it.each([
    ['focus', 303, '🍅 5:03'],
    ['break', 65, '☕ 1:05'],
    ['focus', 7199, '🍅 119:59'],
    ['focus', 0, '🍅 0:00'],
  ] as const)('formats %s with %i s left as %s', (kind, secs, text) => {
    expect(formatRemaining(kind, secs)).toBe(text);
  });

  it('starts with the defaults and shows a running session with a stop button', async () => {
    let status: unknown = { running: false, kind: null, remaining_secs: 0 };
    const transport = new FakeTransport({
      pomodoro_status: () => status,
      pomodoro_stats: () => ({ today: 2, week: 11 }),
      pomodoro_start: (a) => {
        status = { running: true, kind: a['kindStr'], remaining_secs: 303 };
        return null;
      },
      pomodoro_stop: () => ((status = { running: false, kind: null, remaining_secs: 0 }), null),
    });
    const { root } = await mountWith(transport, <PomodoroSection />);
    expect(root.querySelector('.pomodoro-stats')?.textContent).toBe('Sessioni completate — oggi: 2, ultimi 7 giorni: 11');
    expect(texts(root, '.pomodoro-lengths label')).toEqual(['Focus  min', 'Pausa  min']);
    expect(texts(root, '.pomodoro-controls button')).toEqual(['Avvia focus', 'Avvia pausa']);

    await click(byText(root, 'button', 'Avvia focus'));
    expect(transport.argsOf('pomodoro_start')).toEqual([{ kindStr: 'focus' }]);
    expect(root.querySelector('.pomodoro-remaining')?.textContent).toBe('🍅 5:03');
    expect(root.querySelector('.pomodoro-remaining')?.classList.contains('text-accent')).toBe(true);

    await click(byText(root, 'button', 'Ferma'));
    expect(transport.count('pomodoro_stop')).toBe(1);
    await click(byText(root, 'button', 'Avvia pausa'));
    expect(transport.argsOf('pomodoro_start')[1]).toEqual({ kindStr: 'break' });
    expect(root.querySelector('.pomodoro-remaining')?.textContent).toBe('☕ 5:03');
  });

  it('shows the initial values before the first answers', async () => {
    const never = () => new Promise(() => {});
    const transport = new FakeTransport({
      pomodoro_get_settings: never,
      pomodoro_status: never,
      pomodoro_stats: never,
      pomodoro_get_hotkey: never,
    });
    const { root } = await mountWith(transport, <PomodoroSection />);
    const [focus, pause] = [...root.querySelectorAll<HTMLInputElement>('input[type=number]')];
    expect([focus!.value, pause!.value]).toEqual(['25', '5']);
    expect(root.querySelector('.pomodoro-stats')?.textContent).toBe('Sessioni completate — oggi: 0, ultimi 7 giorni: 0');
    expect(root.querySelector('select')).toBeNull();
  });

  it('sends both lengths on a change, 0 for an emptied field, and takes the stored values back', async () => {
    let stored = { focus_minutes: 25, break_minutes: 5 };
    const transport = new FakeTransport({
      pomodoro_get_settings: () => stored,
      pomodoro_set_settings: (a) => {
        stored = { focus_minutes: a['focusMinutes'] as number, break_minutes: a['breakMinutes'] as number };
        return null;
      },
    });
    const { root } = await mountWith(transport, <PomodoroSection />);
    const focus = root.querySelector('input[name=focus]') as HTMLInputElement;
    const pause = root.querySelector('input[name=break]') as HTMLInputElement;

    await typeInto(focus, '50');
    await typeInto(pause, '');
    expect(transport.argsOf('pomodoro_set_settings')).toEqual([
      { focusMinutes: 50, breakMinutes: 5 },
      { focusMinutes: 50, breakMinutes: 0 },
    ]);
    stored = { focus_minutes: 45, break_minutes: 15 }; // changed elsewhere
    await advance(2000);
    expect([focus.value, pause.value]).toEqual(['45', '15']);
  });

  it('reloads everything every 2 s while shown', async () => {
    const transport = new FakeTransport();
    const view = await mountWith(transport, <PomodoroSection />);
    const reads = ['pomodoro_get_settings', 'pomodoro_status', 'pomodoro_stats', 'pomodoro_get_hotkey'];
    expect(reads.map((c) => transport.count(c))).toEqual([1, 1, 1, 1]);
    await advance(2000);
    expect(reads.map((c) => transport.count(c))).toEqual([2, 2, 2, 2]);
    expect(texts(view.root, 'h3')).toEqual(['Hotkey avvia/ferma focus']);
    expect(options(view.root)).toEqual(['KeyP', 'Space', 'Backquote']);
    view.unmount();
    await advance(6000);
    expect(transport.count('pomodoro_status')).toBe(2);
  });
});

describe('hotkey-only sections', () => {
  it.each([
    ['shelf', 'Hotkey di apertura', 'shelf', ['KeyS', 'KeyD', 'Space', 'Backquote']],
    ['quick_task_capture', 'Hotkey di cattura', 'quick_task', ['KeyT', 'Enter', 'Space', 'Backquote']],
    ['emoji_picker', 'Hotkey di apertura', 'emoji', ['KeyE', 'Space', 'Backquote']],
    ['dev_scratchpad', 'Hotkey di apertura', 'scratchpad', ['KeyH', 'KeyJ', 'Space', 'Backquote']],
  ])('%s: heading, keys and its own commands', async (moduleId, heading, prefix, keys) => {
    const transport = new FakeTransport();
    const Section = moduleView(moduleId)?.section as FunctionComponent;
    const { root } = await mountWith(transport, <Section />);
    expect(texts(root, 'h3')).toEqual([heading]);
    expect(options(root)).toEqual(keys);
    expect(transport.cmds()).toEqual([`${prefix}_get_hotkey`]);

    await setChecked(root.querySelector('input[name=shift]'), true);
    const sent = transport.argsOf(`${prefix}_set_hotkey`);
    expect(sent).toHaveLength(1);
    expect(sent[0]!['spec']).toMatchObject({ shift: true, ctrl: true, alt: true, meta: false });
  });

  it('keeps showing a refused combination', async () => {
    const transport = new FakeTransport({ shelf_set_hotkey: fail('errore di scrittura') });
    const { root } = await mountWith(
      transport,
      <HotkeyOnlySection heading="Hotkey di apertura" getCmd="shelf_get_hotkey" setCmd="shelf_set_hotkey" keys={['KeyS', 'KeyD']} />,
    );
    await choose(root.querySelector('select'), 'KeyD');
    await settle();
    expect((root.querySelector('select') as HTMLSelectElement).value).toBe('KeyD');
  });
});
