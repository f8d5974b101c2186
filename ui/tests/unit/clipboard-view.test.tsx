import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ClipboardItem } from '../../src/views/clipboard/types';
import { ClipboardView } from '../../src/views/clipboard/ClipboardView';
import { advance, click, mountWith, settle, texts, typeInto, type Mounted } from './dom';
import { FakeTransport } from './fakeTransport';

function item(id: number, content: string | null, extra: Partial<ClipboardItem> = {}): ClipboardItem {
  return {
    id,
    kind: 'text',
    content,
    image_path: null,
    pinned: false,
    created_at: '2026-01-01 10:00:00',
    ...extra,
  };
}

describe('clipboard view', () => {
  let mounted: Mounted | undefined;
  let entries: ClipboardItem[];
  let transport: FakeTransport;

  beforeEach(() => {
    vi.useFakeTimers();
    entries = [
      item(1, 'ciao'),
      item(2, null, { kind: 'image', image_path: '/data/clipboard-images/a b.png' }),
    ];
    transport = new FakeTransport(
      {
        clipboard_list: () => entries,
        clipboard_paste: () => null,
        clipboard_toggle_pin: (a) => {
          entries = entries.map((e) => (e.id === a['id'] ? { ...e, pinned: a['pinned'] as boolean } : e));
          return null;
        },
        clipboard_delete: (a) => {
          entries = entries.filter((e) => e.id !== a['id']);
          return null;
        },
        clipboard_hide: () => null,
      },
      'clipboard',
    );
  });
  afterEach(() => {
    mounted?.unmount();
    vi.useRealTimers();
  });

  it('lists the entries on mount, images through the image URL', async () => {
    mounted = await mountWith(transport, <ClipboardView />);
    expect(transport.argsOf('clipboard_list')).toEqual([{ query: { search: '' } }]);
    expect(texts(mounted.root, '.clipboard-content')).toEqual(['ciao', '']);
    expect(mounted.root.querySelector('img')?.getAttribute('src')).toBe('test-image:/data/clipboard-images/a b.png');
  });

  it('searches 60 ms after the last change, with the query as typed', async () => {
    mounted = await mountWith(transport, <ClipboardView />);
    const field = mounted.root.querySelector('input');
    await typeInto(field, ' ci');
    await advance(30);
    await typeInto(field, ' cia');
    await advance(59);
    expect(transport.count('clipboard_list')).toBe(1);
    await advance(1);
    expect(transport.argsOf('clipboard_list').slice(1)).toEqual([{ query: { search: ' cia' } }]);
  });

  it('pastes on click, and pin or delete never paste', async () => {
    mounted = await mountWith(transport, <ClipboardView />);
    await typeInto(mounted.root.querySelector('input'), 'c');
    await advance(60);
    await click(mounted.root.querySelector('[data-id="1"] .clipboard-pin'));
    expect(transport.argsOf('clipboard_toggle_pin')).toEqual([{ id: 1, pinned: true }]);
    expect(transport.argsOf('clipboard_list').at(-1)).toEqual({ query: { search: 'c' } });
    expect(mounted.root.querySelector('[data-id="1"] .clipboard-pin')?.className).toContain('text-accent');
    await click(mounted.root.querySelector('[data-id="2"] .clipboard-delete'));
    expect(transport.argsOf('clipboard_delete')).toEqual([{ id: 2 }]);
    expect(transport.count('clipboard_paste')).toBe(0);
    await click(mounted.root.querySelector('[data-id="1"]'));
    expect(transport.argsOf('clipboard_paste')).toEqual([{ id: 1 }]);
  });

  it('says so when the history is empty', async () => {
    entries = [];
    mounted = await mountWith(transport, <ClipboardView />);
    expect(texts(mounted.root, '.clipboard-empty')).toEqual(['Storico vuoto.']);
  });

  it('resets on opened and hides on Escape', async () => {
    mounted = await mountWith(transport, <ClipboardView />);
    const field = mounted.root.querySelector('input')!;
    await typeInto(field, 'x');
    transport.emit('clipboard://opened', null);
    await settle();
    expect(field.value).toBe('');
    expect(transport.argsOf('clipboard_list').at(-1)).toEqual({ query: { search: '' } });
    await advance(100);
    expect(transport.argsOf('clipboard_list')).toHaveLength(2); // the pending search was dropped
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await settle();
    expect(transport.count('clipboard_hide')).toBe(1);
  });
});
