import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LauncherView, type SearchResult } from '../../src/views/launcher/LauncherView';
import { CommandError, type Transport, type Unsubscribe } from '../../src/transport';
import { advance, click, mountWith, settle, texts, typeInto, type Mounted } from './dom';
import { fail, FakeTransport } from './fakeTransport';

const THREE: SearchResult[] = [
  { kind: 'app', name: 'Terminale', path: '/apps/terminal.desktop' },
  { kind: 'file', name: 'progetti', path: '/home/u/progetti', is_dir: true },
  { kind: 'file', name: 'note.txt', path: '/home/u/note.txt', is_dir: false },
];

/** The core's launcher commands, with focus changes the test can drive. */
function launcherTransport(answer: (query: string) => unknown = () => THREE) {
  const transport = new FakeTransport(
    {
      launcher_search: (args) => answer(args['query'] as string),
      launcher_open: () => null,
      launcher_hide: () => null,
    },
    'launcher',
  );
  let focus: ((focused: boolean) => void) | undefined;
  return Object.assign(transport, {
    onFocusChange: (handler: (focused: boolean) => void): Unsubscribe => {
      focus = handler;
      return () => {
        focus = undefined;
      };
    },
    setFocused: (focused: boolean): void => focus?.(focused),
  });
}

const field = (root: ParentNode) => root.querySelector('input.launcher-query') as HTMLInputElement;
const rows = (root: ParentNode) => [...root.querySelectorAll('.launcher-row')] as HTMLElement[];
const selectedIndex = (root: ParentNode) => rows(root).findIndex((r) => r.dataset['selected'] === 'true');

async function key(root: ParentNode, k: string): Promise<KeyboardEvent> {
  const event = new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true });
  await act(() => {
    field(root).dispatchEvent(event);
  });
  await settle();
  return event;
}

describe('launcher view', () => {
  let mounted: Mounted | undefined;
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    mounted?.unmount();
    mounted = undefined;
    vi.useRealTimers();
  });

  async function mount(transport: Transport): Promise<HTMLElement> {
    mounted = await mountWith(transport, <LauncherView />);
    return mounted.root;
  }

  it('searches 60 ms after the last change with the query as typed, and shows each kind', async () => {
    const transport = launcherTransport(() => [
      ...THREE,
      { kind: 'calculator', expression: '2*21', result: 42 },
      { kind: 'conversion', expression: '10 km in mi', result: '6.2137 mi' },
    ]);
    const root = await mount(transport);
    expect(document.activeElement).toBe(field(root));
    expect(field(root).placeholder).toBe('Cerca app, file, calcola, converti…');

    await typeInto(field(root), ' t');
    await advance(30);
    await typeInto(field(root), ' te ');
    await advance(59);
    expect(transport.count('launcher_search')).toBe(0);
    await advance(1);
    expect(transport.argsOf('launcher_search')).toEqual([{ query: ' te ' }]);
    expect(texts(root, '.launcher-row')).toEqual([
      'Terminale',
      '📁 progetti',
      '📄 note.txt',
      '2*21 =42',
      '10 km in mi =6.2137 mi',
    ]);
    expect(texts(root, '.launcher-row .launcher-result')).toEqual(['42', '6.2137 mi']);
    expect(selectedIndex(root)).toBe(0);
  });

  it('a blank query empties the list at once and sends nothing', async () => {
    const transport = launcherTransport();
    const root = await mount(transport);
    await typeInto(field(root), 'te');
    await advance(60);
    expect(rows(root)).toHaveLength(3);
    await typeInto(field(root), '   ');
    expect(root.querySelector('.launcher-results')).toBeNull();
    await advance(200);
    expect(transport.count('launcher_search')).toBe(1);
  });

  it('arrows move the selection within the list and keep the caret still', async () => {
    const root = await mount(launcherTransport());
    await typeInto(field(root), 'x');
    await advance(60);
    for (let i = 0; i < 4; i++) expect((await key(root, 'ArrowDown')).defaultPrevented).toBe(true);
    expect(selectedIndex(root)).toBe(2);
    for (let i = 0; i < 3; i++) await key(root, 'ArrowUp');
    expect(selectedIndex(root)).toBe(0);
    expect((await key(root, 'ArrowUp')).defaultPrevented).toBe(true);

    await key(root, 'ArrowDown');
    await typeInto(field(root), 'xy');
    await advance(60);
    expect(selectedIndex(root)).toBe(0);
  });

  it('Enter opens the selected row and then hides; a click opens the clicked row', async () => {
    const transport = launcherTransport();
    const root = await mount(transport);
    await typeInto(field(root), 'x');
    await advance(60);
    await key(root, 'ArrowDown');
    await key(root, 'Enter');
    expect(transport.cmds().slice(-2)).toEqual(['launcher_open', 'launcher_hide']);
    expect(transport.argsOf('launcher_open')).toEqual([{ path: '/home/u/progetti' }]);

    transport.clear();
    await key(root, 'ArrowUp');
    await click(rows(root)[2]!);
    expect(transport.argsOf('launcher_open')).toEqual([{ path: '/home/u/note.txt' }]);
    expect(selectedIndex(root)).toBe(2);
  });

  it('calculator and conversion rows do nothing; a failed open does not hide', async () => {
    const transport = launcherTransport(() => [{ kind: 'calculator', expression: '1+1', result: 2 }]);
    const root = await mount(transport);
    await typeInto(field(root), '1+1');
    await advance(60);
    await key(root, 'Enter');
    await click(rows(root)[0]!);
    expect(transport.count('launcher_open')).toBe(0);
    expect(transport.count('launcher_hide')).toBe(0);

    transport.handlers['launcher_search'] = () => THREE;
    transport.handlers['launcher_open'] = fail('file inesistente: /apps/terminal.desktop');
    await typeInto(field(root), 'te');
    await advance(60);
    await key(root, 'Enter');
    expect(transport.count('launcher_open')).toBe(1);
    expect(transport.count('launcher_hide')).toBe(0);
    expect(rows(root)).toHaveLength(3);
  });

  it('Escape and losing the focus hide the panel', async () => {
    const transport = launcherTransport();
    const root = await mount(transport);
    await key(root, 'Escape');
    expect(transport.count('launcher_hide')).toBe(1);
    await act(() => transport.setFocused(false));
    expect(transport.count('launcher_hide')).toBe(2);
    await act(() => transport.setFocused(true));
    expect(transport.count('launcher_hide')).toBe(2);
  });

  it('the opened event clears the query and the list and focuses the field', async () => {
    const transport = launcherTransport();
    const root = await mount(transport);
    await typeInto(field(root), 'te');
    await advance(60);
    await key(root, 'ArrowDown');
    field(root).blur();
    await act(() => transport.emit('launcher://opened', null));
    await settle();
    expect(field(root).value).toBe('');
    expect(rows(root)).toHaveLength(0);
    expect(document.activeElement).toBe(field(root));
  });

  it('an answer that arrives after a newer query was sent is dropped', async () => {
    const pending: Array<(rows: SearchResult[]) => void> = [];
    const transport = launcherTransport(() => new Promise<SearchResult[]>((resolve) => pending.push(resolve)));
    const root = await mount(transport);
    await typeInto(field(root), 'a');
    await advance(60);
    await typeInto(field(root), 'ab');
    await advance(60);
    pending[1]!([THREE[0]!]);
    await settle();
    pending[0]!(THREE);
    await settle();
    expect(texts(root, '.launcher-row')).toEqual(['Terminale']);

    // Nor does an answer still on its way when the panel is reopened.
    await typeInto(field(root), 'abc');
    await advance(60);
    await act(() => transport.emit('launcher://opened', null));
    pending[2]!(THREE);
    await settle();
    expect(rows(root)).toHaveLength(0);
  });

  it('a failed search leaves the list as it was', async () => {
    const transport = launcherTransport();
    const root = await mount(transport);
    await typeInto(field(root), 'te');
    await advance(60);
    transport.handlers['launcher_search'] = () => {
      throw new CommandError('comando launcher_search: argomento mancante');
    };
    await typeInto(field(root), 'ter');
    await advance(60);
    expect(rows(root)).toHaveLength(3);
  });
});
