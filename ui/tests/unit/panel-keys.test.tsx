// The panels used from the keyboard alone: selections moved with the arrows, Enter acting as a
// click, and the names a screen reader reads for what is selected.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ClipboardItem } from '../../src/views/clipboard/types';
import type { EmojiResult } from '../../src/views/emoji/types';
import type { ShelfItem } from '../../src/views/shelf/types';
import { ClipboardView } from '../../src/views/clipboard/ClipboardView';
import { EmojiView } from '../../src/views/emoji/EmojiView';
import { LauncherView } from '../../src/views/launcher/LauncherView';
import { ScratchpadView } from '../../src/views/scratchpad/ScratchpadView';
import { ShelfView } from '../../src/views/shelf/ShelfView';
import { gridStep } from '../../src/widgets/useSelectableList';
import { active, advance, allByRole, byRole, mountWith, nameOf, press, settle, typeInto, type Mounted } from './dom';
import { FakeTransport } from './fakeTransport';

let mounted: Mounted | undefined;
beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  mounted?.unmount();
  mounted = undefined;
  vi.useRealTimers();
});

/** A command answered only when the test says so. */
function deferred<T>() {
  let resolve!: (v: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

describe('launcher from the keyboard', () => {
  it('names its field, list and rows, a result row as an equation', async () => {
    const transport = new FakeTransport(
      {
        launcher_search: () => [
          { kind: 'calculator', expression: '2+3*4', result: 14 },
          { kind: 'file', name: 'note', path: '/h/note', is_dir: true },
        ],
      },
      'launcher',
    );
    vi.useFakeTimers();
    mounted = await mountWith(transport, <LauncherView />);
    const field = byRole<HTMLInputElement>(mounted.root, 'combobox', 'Cerca app e file, calcola, converti');
    expect(field.getAttribute('aria-expanded')).toBe('false');
    await typeInto(field, '2+3*4');
    await advance(60);
    expect(field.getAttribute('aria-expanded')).toBe('true');
    const listbox = byRole(mounted.root, 'listbox', 'Risultati');
    expect(field.getAttribute('aria-controls')).toBe(listbox.id);
    expect(allByRole(listbox, 'option').map(nameOf)).toEqual(['2+3*4 = 14', 'Cartella note']);
    expect(nameOf(active(field)!)).toBe('2+3*4 = 14');
    await press(field, 'ArrowDown');
    await press(field, 'ArrowDown');
    expect(active(field)?.getAttribute('aria-selected')).toBe('true');
    expect(nameOf(active(field)!)).toBe('Cartella note');
  });

  it('Enter pressed before the answer to the typed query opens what matches that query', async () => {
    const answers: ReturnType<typeof deferred<unknown>>[] = [];
    const transport = new FakeTransport(
      {
        launcher_search: () => {
          const d = deferred<unknown>();
          answers.push(d);
          return d.promise;
        },
        launcher_open: () => null,
        launcher_hide: () => null,
      },
      'launcher',
    );
    vi.useFakeTimers();
    mounted = await mountWith(transport, <LauncherView />);
    const field = byRole<HTMLInputElement>(mounted.root, 'combobox');
    await typeInto(field, 'te');
    await advance(60);
    answers[0]!.resolve([{ kind: 'app', name: 'Testo', path: '/a/testo' }]);
    await settle();
    // "ter" typed, then Down and Enter at once: they wait for the answer to "ter".
    await typeInto(field, 'ter');
    await press(field, 'ArrowDown');
    await press(field, 'Enter');
    expect(transport.count('launcher_open')).toBe(0);
    await advance(60);
    answers[1]!.resolve([
      { kind: 'app', name: 'Terminale', path: '/a/terminale' },
      { kind: 'app', name: 'Termometro', path: '/a/termometro' },
    ]);
    await settle();
    expect(transport.argsOf('launcher_open')).toEqual([{ path: '/a/termometro' }]);
    expect(transport.count('launcher_hide')).toBe(1);
  });
});

describe('clipboard from the keyboard', () => {
  function item(id: number, content: string | null, extra: Partial<ClipboardItem> = {}): ClipboardItem {
    return { id, kind: 'text', content, image_path: null, pinned: false, created_at: '2026-01-01 10:00:00', ...extra };
  }
  function core(entries: ClipboardItem[]): FakeTransport {
    let list = entries;
    return new FakeTransport(
      {
        clipboard_list: () => [...list].sort((a, b) => Number(b.pinned) - Number(a.pinned)),
        clipboard_paste: () => null,
        clipboard_hide: () => null,
        clipboard_toggle_pin: (a) => {
          list = list.map((e) => (e.id === a['id'] ? { ...e, pinned: a['pinned'] as boolean } : e));
          return null;
        },
        clipboard_delete: (a) => {
          list = list.filter((e) => e.id !== a['id']);
          return null;
        },
      },
      'clipboard',
    );
  }
  const ctrl = (key: string) => ({ ctrlKey: true, code: /^\d$/.test(key) ? `Digit${key}` : `Key${key.toUpperCase()}` });

  it('moves with the arrows, stops at the ends, pastes with Enter and Ctrl+digit', async () => {
    const transport = core([item(1, 'uno'), item(2, 'due'), item(3, 'tre')]);
    mounted = await mountWith(transport, <ClipboardView />);
    const field = byRole<HTMLInputElement>(mounted.root, 'combobox', 'Cerca nello storico degli appunti');
    expect(document.activeElement).toBe(field);
    expect(nameOf(active(field)!)).toBe('uno');
    await press(field, 'ArrowUp');
    expect(nameOf(active(field)!)).toBe('uno');
    for (let i = 0; i < 4; i++) await press(field, 'ArrowDown');
    expect(nameOf(active(field)!)).toBe('tre');
    await press(field, 'ArrowUp');
    await press(field, 'Enter');
    expect(transport.argsOf('clipboard_paste')).toEqual([{ id: 2 }]);
    await press(field, '3', ctrl('3'));
    await press(field, '9', ctrl('9'));
    expect(transport.argsOf('clipboard_paste')).toEqual([{ id: 2 }, { id: 3 }]);
  });

  it('pins and unpins the selected entry with Ctrl+P and deletes it with Ctrl+D, never pasting', async () => {
    const transport = core([item(1, 'uno'), item(2, 'due'), item(3, 'tre')]);
    mounted = await mountWith(transport, <ClipboardView />);
    const field = byRole<HTMLInputElement>(mounted.root, 'combobox');
    await press(field, 'ArrowDown');
    await press(field, 'p', ctrl('p'));
    expect(transport.argsOf('clipboard_toggle_pin')).toEqual([{ id: 2, pinned: true }]);
    // The pinned entry moved to the top and is still the selected one.
    expect(nameOf(active(field)!)).toBe('due');
    const pin = (name: string) => byRole(active(field)!.closest('[role=row]')!, 'button', name);
    expect(pin('Fissa').getAttribute('aria-pressed')).toBe('true');
    await press(field, 'p', ctrl('p'));
    expect(transport.argsOf('clipboard_toggle_pin').at(-1)).toEqual({ id: 2, pinned: false });

    await press(field, 'd', ctrl('d'));
    expect(transport.argsOf('clipboard_delete')).toEqual([{ id: 2 }]);
    expect(allByRole(byRole(mounted.root, 'grid'), 'row')).toHaveLength(2);
    expect(nameOf(active(field)!)).toBe('tre');
    // Delete alone edits the query.
    await press(field, 'Delete');
    expect(transport.count('clipboard_delete')).toBe(1);
    expect(transport.count('clipboard_paste')).toBe(0);
  });

  it('keys pressed before the list arrives act on it once it is there', async () => {
    const answer = deferred<ClipboardItem[]>();
    const transport = core([]);
    const real = transport.handlers['clipboard_list']!;
    transport.handlers['clipboard_list'] = () => answer.promise;
    mounted = await mountWith(transport, <ClipboardView />);
    const field = byRole<HTMLInputElement>(mounted.root, 'combobox');
    await press(field, 'ArrowDown');
    await press(field, 'Enter');
    answer.resolve([item(7, 'nuova'), item(6, 'vecchia')]);
    await settle();
    expect(transport.argsOf('clipboard_paste')).toEqual([{ id: 6 }]);
    transport.handlers['clipboard_list'] = real;
  });

  it('describes an image entry and names every button', async () => {
    const transport = core([item(4, null, { kind: 'image', image_path: '/d/clipboard-images/a.png' })]);
    mounted = await mountWith(transport, <ClipboardView />);
    const row = byRole(mounted.root, 'row');
    expect(nameOf(byRole(row, 'img'))).toBe('Immagine copiata');
    expect(allByRole(row, 'button').map(nameOf)).toEqual(['Fissa', 'Elimina']);
  });
});

describe('emoji grid from the keyboard', () => {
  it('moves by cells and rows of six without wrapping', () => {
    const step = gridStep(6);
    const cases: [string, number, number, number][] = [
      // key, from, count, to
      ['ArrowRight', 0, 30, 1],
      ['ArrowRight', 29, 30, 29],
      ['ArrowLeft', 0, 30, 0],
      ['ArrowLeft', 6, 30, 5],
      ['ArrowDown', 2, 30, 8],
      ['ArrowDown', 26, 30, 26],
      ['ArrowDown', 1, 8, 7],
      ['ArrowDown', 3, 8, 3],
      ['ArrowUp', 8, 30, 2],
      ['ArrowUp', 4, 30, 4],
    ];
    for (const [key, from, count, to] of cases) expect([key, from, count, step(key, from, count)]).toEqual([key, from, count, to]);
    expect(step('Enter', 0, 30)).toBeNull();
  });

  it('inserts the selected symbol with Enter, even right after typing', async () => {
    const table: EmojiResult[] = ['😀', '😂', '😍', '👍', '👎', '🙏', '🎉', '🔥'].map((emoji) => ({ emoji, use_count: 0 }));
    const transport = new FakeTransport(
      {
        emoji_search: (a) => ((a['query'] as string) === 'razzo' ? [{ emoji: '🚀', use_count: 0 }] : table),
        emoji_insert: () => null,
      },
      'emoji',
    );
    vi.useFakeTimers();
    mounted = await mountWith(transport, <EmojiView />);
    const field = byRole<HTMLInputElement>(mounted.root, 'combobox', 'Cerca emoji per parola chiave');
    expect(allByRole(byRole(mounted.root, 'listbox', 'Simboli'), 'option')).toHaveLength(8);
    await press(field, 'ArrowRight');
    await press(field, 'ArrowDown');
    expect(nameOf(active(field)!)).toBe('🔥');
    await press(field, 'Enter');
    expect(transport.argsOf('emoji_insert')).toEqual([{ emoji: '🔥' }]);

    await typeInto(field, 'razzo');
    await press(field, 'Enter');
    await advance(60);
    expect(transport.argsOf('emoji_insert')).toEqual([{ emoji: '🔥' }, { emoji: '🚀' }]);
  });
});

describe('shelf from the keyboard', () => {
  it('takes the focus with the first entry selected; Enter reveals files, Delete and Backspace remove', async () => {
    let items: ShelfItem[] = [
      { id: 3, kind: 'file', content: null, file_path: '/h/a.pdf' },
      { id: 2, kind: 'text', content: 'nota', file_path: null },
      { id: 1, kind: 'file', content: null, file_path: '/h/b.txt' },
    ];
    const transport = new FakeTransport(
      {
        shelf_list: () => items,
        shelf_reveal: () => null,
        shelf_remove: (a) => {
          items = items.filter((i) => i.id !== a['id']);
          return null;
        },
        shelf_hide: () => null,
      },
      'shelf',
    );
    mounted = await mountWith(transport, <ShelfView />);
    const grid = byRole(mounted.root, 'grid', 'Elementi della shelf');
    expect(document.activeElement).toBe(grid);
    expect(nameOf(active(grid)!)).toBe('File a.pdf');
    await press(grid, 'Enter');
    await press(grid, 'ArrowDown');
    await press(grid, 'Enter');
    expect(transport.argsOf('shelf_reveal')).toEqual([{ path: '/h/a.pdf' }]);
    await press(grid, 'Delete');
    expect(transport.argsOf('shelf_remove')).toEqual([{ id: 2 }]);
    expect(nameOf(active(grid)!)).toBe('File b.txt');
    await press(grid, 'Backspace');
    await press(grid, 'Backspace');
    expect(transport.argsOf('shelf_remove')).toEqual([{ id: 2 }, { id: 1 }, { id: 3 }]);
    expect(nameOf(active(grid)!)).toBe('Vuota.');

    // A key on a button inside the list is the button's own.
    items = [{ id: 4, kind: 'file', content: null, file_path: '/h/c.txt' }];
    transport.emit('shelf://opened', null);
    await settle();
    await press(byRole(grid, 'button', 'Rimuovi'), 'Enter');
    expect(transport.count('shelf_reveal')).toBe(1);
    expect(allByRole(mounted.root, 'button').map(nameOf)).toEqual(['Svuota', 'Chiudi', 'Rimuovi']);
  });
});

describe('scratchpad from the keyboard', () => {
  it('runs the active tool with Ctrl+Enter from the input', async () => {
    const transport = new FakeTransport({ scratchpad_url_encode: (a) => `enc:${a['input'] as string}` }, 'scratchpad');
    mounted = await mountWith(transport, <ScratchpadView />);
    const input = byRole<HTMLTextAreaElement>(mounted.root, 'textbox', 'Input');
    expect(document.activeElement).toBe(input);
    byRole(mounted.root, 'button', 'URL').click();
    await typeInto(input, 'a b');
    await press(input, 'Enter', { ctrlKey: true });
    await vi.waitFor(() => expect(byRole<HTMLTextAreaElement>(mounted!.root, 'textbox', 'Output').value).toBe('enc:a b'));
    expect(byRole(mounted.root, 'button', 'URL').getAttribute('aria-pressed')).toBe('true');
  });
});
