import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Unsubscribe } from '../../src/transport';
import type { EmojiResult } from '../../src/views/emoji/types';
import type { ShelfItem } from '../../src/views/shelf/types';
import { EmojiView } from '../../src/views/emoji/EmojiView';
import { QuickTaskView } from '../../src/views/quick_task/QuickTaskView';
import { formatMatches, ScratchpadView } from '../../src/views/scratchpad/ScratchpadView';
import { ShelfView } from '../../src/views/shelf/ShelfView';
import { advance, allByRole, byRole, byText, click, mountWith, nameOf, settle, texts, typeInto, type Mounted } from './dom';
import { fail, FakeTransport } from './fakeTransport';

/** A fake transport whose window can receive file drops and lose the focus. */
class PanelTransport extends FakeTransport {
  private dropHandlers = new Set<(paths: string[]) => void>();
  private focusHandlers = new Set<(focused: boolean) => void>();
  override onDrop(handler: (paths: string[]) => void): Unsubscribe {
    this.dropHandlers.add(handler);
    return () => this.dropHandlers.delete(handler);
  }
  override onFocusChange(handler: (focused: boolean) => void): Unsubscribe {
    this.focusHandlers.add(handler);
    return () => this.focusHandlers.delete(handler);
  }
  async drop(paths: string[]): Promise<void> {
    await act(() => this.dropHandlers.forEach((h) => h(paths)));
    await settle();
  }
  async focus(focused: boolean): Promise<void> {
    await act(() => this.focusHandlers.forEach((h) => h(focused)));
    await settle();
  }
  async fire(event: string): Promise<void> {
    await act(() => this.emit(event, null));
    await settle();
  }
}

async function key(el: Element | null | Window, k: string): Promise<void> {
  await act(() => {
    (el as EventTarget).dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true }));
  });
  await settle();
}

let mounted: Mounted | undefined;
beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  mounted?.unmount();
  mounted = undefined;
  vi.useRealTimers();
});

describe('shelf view', () => {
  function shelfCore(): { transport: PanelTransport; items: ShelfItem[] } {
    const items: ShelfItem[] = [{ id: 1, kind: 'text', content: 'nota veloce', file_path: null }];
    let next = 2;
    const transport = new PanelTransport(
      {
        shelf_list: () => [...items],
        shelf_add_files: (a) => {
          for (const p of a['paths'] as string[]) items.unshift({ id: next++, kind: 'file', content: null, file_path: p });
          return null;
        },
        shelf_remove: (a) => {
          items.splice(items.findIndex((i) => i.id === a['id']), 1);
          return null;
        },
        shelf_clear: () => {
          items.length = 0;
          return null;
        },
        shelf_reveal: () => null,
        shelf_hide: () => null,
      },
      'shelf',
    );
    return { transport, items };
  }

  it('lists dropped files by name over older text entries', async () => {
    const { transport } = shelfCore();
    mounted = await mountWith(transport, <ShelfView />);
    expect(texts(mounted.root, '.shelf-entry-name')).toEqual(['📝 nota veloce']);
    await transport.drop(['/home/u/b.pdf', '/home/u/dir/a "x".txt']);
    expect(transport.argsOf('shelf_add_files')).toEqual([{ paths: ['/home/u/b.pdf', '/home/u/dir/a "x".txt'] }]);
    expect(texts(mounted.root, '.shelf-entry-name')).toEqual(['📄 a "x".txt', '📄 b.pdf', '📝 nota veloce']);
    const first = mounted.root.querySelector('.shelf-entry-name') as HTMLElement;
    expect(first.title).toBe('/home/u/dir/a "x".txt');
  });

  it('reveals files only, removes, clears and hides', async () => {
    const { transport, items } = shelfCore();
    items.unshift({ id: 5, kind: 'file', content: null, file_path: '/tmp/f.txt' });
    mounted = await mountWith(transport, <ShelfView />);
    await click(byText(mounted.root, '.shelf-entry-name', '📝 nota veloce'));
    await click(byText(mounted.root, '.shelf-entry-name', '📄 f.txt'));
    expect(transport.argsOf('shelf_reveal')).toEqual([{ path: '/tmp/f.txt' }]);

    await click(mounted.root.querySelector('[data-id="5"] .shelf-remove'));
    expect(transport.argsOf('shelf_remove')).toEqual([{ id: 5 }]);
    expect(texts(mounted.root, '.shelf-entry-name')).toEqual(['📝 nota veloce']);
    await click(byText(mounted.root, 'button', 'Svuota'));
    expect(texts(mounted.root, '.panel-list p')).toEqual(['Vuota.']);

    await click(byText(mounted.root, '.panel-header button', '✕'));
    await key(window, 'Escape');
    expect(transport.count('shelf_hide')).toBe(2);
    await transport.focus(false);
    expect(transport.count('shelf_hide')).toBe(2);
  });

  it('reloads on shelf://opened', async () => {
    const { transport, items } = shelfCore();
    mounted = await mountWith(transport, <ShelfView />);
    items.unshift({ id: 9, kind: 'file', content: null, file_path: '/x/nuovo' });
    await transport.fire('shelf://opened');
    expect(texts(mounted.root, '.shelf-entry-name')[0]).toBe('📄 nuovo');
  });
});

describe('quick task view', () => {
  function taskCore(): PanelTransport {
    const log: string[] = ['vecchio'];
    return new PanelTransport(
      {
        quick_task_recent: () => log.map((title, i) => ({ id: i + 1, title, created_at: '2024-01-01 00:00:00' })),
        quick_task_capture: (a) => {
          log.unshift((a['title'] as string).trim());
          return null;
        },
        quick_task_hide: () => null,
        quick_task_destination: () => 'Taskwarrior',
      },
      'quick_task',
    );
  }

  it('sends the title as typed, then empties the field and reloads', async () => {
    const transport = taskCore();
    mounted = await mountWith(transport, <QuickTaskView />);
    const field = mounted.root.querySelector('input') as HTMLInputElement;
    expect(document.activeElement).toBe(field);
    expect(texts(mounted.root, '.task-line')).toEqual(['vecchio']);
    // The field names where the task goes, as the core says.
    expect(field.placeholder).toBe('Nuovo task → Taskwarrior…');
    expect(field.getAttribute('aria-label')).toBe('Nuovo task per Taskwarrior');

    await typeInto(field, '   ');
    await key(field, 'Enter');
    expect(transport.count('quick_task_capture')).toBe(0);
    expect(field.value).toBe('   ');

    await typeInto(field, '  chiama Anna ');
    await key(field, 'Enter');
    expect(transport.argsOf('quick_task_capture')).toEqual([{ title: '  chiama Anna ' }]);
    expect(field.value).toBe('');
    expect(texts(mounted.root, '.task-line')).toEqual(['chiama Anna', 'vecchio']);
  });

  it('keeps the text after a failed capture and hides on Escape and focus loss', async () => {
    const transport = taskCore();
    transport.handlers['quick_task_capture'] = fail('task ha restituito un errore');
    mounted = await mountWith(transport, <QuickTaskView />);
    const field = mounted.root.querySelector('input') as HTMLInputElement;
    await typeInto(field, 'resta qui');
    await key(field, 'Enter');
    expect(field.value).toBe('resta qui');
    expect(mounted.root.textContent).not.toContain('errore');

    await transport.fire('quick_task://opened');
    expect(field.value).toBe('');
    await key(field, 'Escape');
    await transport.focus(false);
    expect(transport.count('quick_task_hide')).toBe(2);
  });
});

describe('emoji view', () => {
  it('searches 60 ms after the last change and inserts a clicked symbol', async () => {
    vi.useFakeTimers();
    const table: EmojiResult[] = [
      { emoji: '😍', use_count: 0 },
      { emoji: '❤️', use_count: 0 },
    ];
    const transport = new PanelTransport(
      {
        emoji_search: (a) => ((a['query'] as string).trim() === '' ? table : table.slice(0, 1)),
        emoji_insert: () => null,
        emoji_hide: () => null,
      },
      'emoji',
    );
    mounted = await mountWith(transport, <EmojiView />);
    expect(transport.argsOf('emoji_search')).toEqual([{ query: '' }]);
    expect(texts(mounted.root, '.emoji-cell')).toEqual(['😍', '❤️']);

    const field = mounted.root.querySelector('input') as HTMLInputElement;
    await typeInto(field, 'c');
    await typeInto(field, 'cuori ');
    await advance(59);
    expect(transport.count('emoji_search')).toBe(1);
    await advance(1);
    expect(transport.argsOf('emoji_search')).toEqual([{ query: '' }, { query: 'cuori ' }]);
    expect(texts(mounted.root, '.emoji-cell')).toEqual(['😍']);

    await click(byText(mounted.root, '.emoji-cell', '😍'));
    expect(transport.argsOf('emoji_insert')).toEqual([{ emoji: '😍' }]);
  });

  it('empties the query on emoji://opened and hides on Escape and focus loss', async () => {
    let counts = 0;
    const transport = new PanelTransport(
      {
        emoji_search: () =>
          counts === 0
            ? [
                { emoji: '😀', use_count: 0 },
                { emoji: '🔥', use_count: 0 },
              ]
            : [
                { emoji: '🔥', use_count: counts },
                { emoji: '😀', use_count: 0 },
              ],
        emoji_hide: () => null,
      },
      'emoji',
    );
    mounted = await mountWith(transport, <EmojiView />);
    const field = mounted.root.querySelector('input') as HTMLInputElement;
    await typeInto(field, 'fuoco');
    counts = 3;
    await transport.fire('emoji://opened');
    expect(field.value).toBe('');
    expect(document.activeElement).toBe(field);
    expect(transport.argsOf('emoji_search').at(-1)).toEqual({ query: '' });
    expect(texts(mounted.root, '.emoji-cell')).toEqual(['🔥', '😀']);
    await key(field, 'Escape');
    await transport.focus(false);
    expect(transport.count('emoji_hide')).toBe(2);
  });
});

describe('scratchpad view', () => {
  function pad(): PanelTransport {
    return new PanelTransport(
      {
        scratchpad_json_format: (a) => {
          if (a['input'] === '[1,') throw new Error('parse error at line 1, column 4');
          return `formatted:${a['input'] as string}`;
        },
        scratchpad_hash: () => ({ md5: 'm', sha1: 's1', sha256: 's256' }),
        scratchpad_url_encode: (a) => `enc:${a['input'] as string}`,
        scratchpad_url_decode: (a) => `dec:${a['input'] as string}`,
        scratchpad_base64_decode: fail('Base64: lunghezza non valida'),
        scratchpad_regex_test: () => [
          { start: 1, end: 2, text: 'a' },
          { start: 3, end: 4, text: 'a' },
          { start: 5, end: 6, text: 'a' },
        ],
      },
      'scratchpad',
    );
  }
  const output = (m: Mounted) => byRole<HTMLTextAreaElement>(m.root, 'textbox', 'Output').value;
  const input = (m: Mounted) => byRole<HTMLTextAreaElement>(m.root, 'textbox', 'Input');
  /** The tools shown as on: exactly one, always. */
  const pressedTools = (m: Mounted) =>
    allByRole(byRole(m.root, 'group', 'Strumento'), 'button')
      .filter((b) => b.getAttribute('aria-pressed') === 'true')
      .map((b) => nameOf(b));

  it('runs the active tool and keeps the previous output on an error', async () => {
    const transport = pad();
    mounted = await mountWith(transport, <ScratchpadView />);
    expect(pressedTools(mounted)).toEqual(['JSON']);
    await typeInto(input(mounted), '{}');
    await click(byText(mounted.root, 'button', 'Esegui'));
    expect(output(mounted)).toBe('formatted:{}');

    await typeInto(input(mounted), '[1,');
    await click(byText(mounted.root, 'button', 'Esegui'));
    expect(texts(mounted.root, '.text-danger')).toEqual(['parse error at line 1, column 4']);
    expect(output(mounted)).toBe('formatted:{}');
  });

  it('switching tools empties output and error but keeps input and pattern', async () => {
    const transport = pad();
    mounted = await mountWith(transport, <ScratchpadView />);
    await typeInto(input(mounted), 'banana');
    await click(byText(mounted.root, 'button', 'Hash'));
    await click(byText(mounted.root, 'button', 'Esegui'));
    expect(output(mounted)).toBe('MD5: m\nSHA1: s1\nSHA256: s256');
    expect(texts(mounted.root, '.action-row button')).toEqual(['Esegui']);

    await click(byText(mounted.root, 'button', 'URL'));
    expect(output(mounted)).toBe('');
    expect(input(mounted).value).toBe('banana');
    expect(texts(mounted.root, '.action-row button')).toEqual(['Esegui', 'Decodifica']);
    await click(byText(mounted.root, 'button', 'Decodifica'));
    expect(output(mounted)).toBe('dec:banana');

    await click(byText(mounted.root, 'button', 'Base64'));
    await click(byText(mounted.root, 'button', 'Decodifica'));
    expect(texts(mounted.root, '.scratchpad-error')).toEqual(['Base64: lunghezza non valida']);

    await click(byText(mounted.root, 'button', 'Regex'));
    expect(texts(mounted.root, '.scratchpad-error')).toEqual([]);
    await typeInto(mounted.root.querySelector('input[placeholder="Pattern regex…"]'), 'a');
    await click(byText(mounted.root, 'button', 'Esegui'));
    expect(transport.argsOf('scratchpad_regex_test')).toEqual([{ pattern: 'a', input: 'banana' }]);
    expect(output(mounted)).toBe('[1-2] a\n[3-4] a\n[5-6] a');
    await click(byText(mounted.root, 'button', 'JSON'));
    await click(byText(mounted.root, 'button', 'Regex'));
    expect((mounted.root.querySelector('input[placeholder="Pattern regex…"]') as HTMLInputElement).value).toBe('a');
  });

  it('hands what was typed to the shell and takes it back when the page loads again', async () => {
    const transport = pad();
    mounted = await mountWith(transport, <ScratchpadView />);
    await click(byText(mounted.root, 'button', 'Regex'));
    await typeInto(mounted.root.querySelector('input[placeholder="Pattern regex…"]'), 'a+');
    await typeInto(input(mounted), 'banana');
    await click(byText(mounted.root, 'button', 'Esegui'));
    await vi.waitFor(() =>
      expect(transport.kept).toMatchObject({ input: 'banana', output: '[1-2] a\n[3-4] a\n[5-6] a' }),
    );
    mounted.unmount();

    // A new page: the same shell, the draft comes back with the tool it was typed for.
    const again = await mountWith(transport, <ScratchpadView />);
    mounted = again;
    await vi.waitFor(() => expect(input(again).value).toBe('banana'));
    expect(pressedTools(mounted)).toEqual(['Regex']);
    expect((mounted.root.querySelector('input[placeholder="Pattern regex…"]') as HTMLInputElement).value).toBe('a+');
    expect(output(mounted)).toBe('[1-2] a\n[3-4] a\n[5-6] a');
  });

  it('a draft that is not one of its own is ignored, and an empty panel never overwrites a kept draft', async () => {
    const transport = pad();
    transport.kept = { tool: 'rm -rf', input: 1 };
    mounted = await mountWith(transport, <ScratchpadView />);
    await new Promise((r) => setTimeout(r, 400));
    expect(input(mounted).value).toBe('');
    expect(pressedTools(mounted)).toEqual(['JSON']);
    expect(transport.kept).toEqual({ tool: 'rm -rf', input: 1 });
  });

  it('writes "Nessun match." for an empty match list', () => {
    expect(formatMatches([])).toBe('Nessun match.');
  });
});
