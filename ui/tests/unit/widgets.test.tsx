import { act } from 'preact/test-utils';
import { useState } from 'preact/hooks';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { HotkeySpec } from '../../src/types';
import { debounce, useDebouncedSearch } from '../../src/widgets/debounce';
import { HotkeyEditor } from '../../src/widgets/HotkeyEditor';
import { Toggle } from '../../src/widgets/Toggle';
import { Subsection } from '../../src/views/settings/Subsection';
import { allByRole, choose, click, mountWith, nameOf, setChecked, typeInto } from './dom';
import { FakeTransport, spec } from './fakeTransport';

describe('toggle switch', () => {
  it('shows the state on track and thumb and only reports clicks', async () => {
    const clicks = vi.fn();
    const { root } = await mountWith(new FakeTransport(), <Toggle on={false} onClick={clicks} />);
    const track = root.querySelector('button.toggle-track')!;
    const thumb = track.querySelector('.toggle-thumb')!;
    expect([track.getAttribute('data-on'), track.getAttribute('aria-pressed'), thumb.getAttribute('data-on')]).toEqual(
      ['false', 'false', 'false'],
    );
    await click(track);
    expect(clicks).toHaveBeenCalledTimes(1);
    expect(track.getAttribute('data-on')).toBe('false');
  });
});

describe('hotkey editor', () => {
  function Harness({ initial, sent }: { initial: HotkeySpec; sent: HotkeySpec[] }) {
    const [value, setValue] = useState(initial);
    return (
      <HotkeyEditor
        spec={value}
        keys={['KeyP', 'Space', 'Backquote']}
        onChange={(s) => {
          sent.push(s);
          setValue(s);
        }}
      />
    );
  }

  it('offers four labelled boxes and the listed keys, and sends each change at once', async () => {
    const sent: HotkeySpec[] = [];
    const { root } = await mountWith(
      new FakeTransport(),
      <Harness initial={spec('KeyP', { ctrl: true, alt: true })} sent={sent} />,
    );
    expect([...root.querySelectorAll('label')].map((l) => l.textContent)).toEqual(['ctrl', 'alt', 'shift', 'meta']);
    const select = root.querySelector('select.field') as HTMLSelectElement;
    expect([...select.options].map((o) => o.value)).toEqual(['KeyP', 'Space', 'Backquote']);
    expect(select.value).toBe('KeyP');

    await setChecked(root.querySelector('input[name=shift]'), true);
    await setChecked(root.querySelector('input[name=ctrl]'), false);
    await choose(select, 'Backquote');
    expect(sent).toEqual([
      spec('KeyP', { ctrl: true, alt: true, shift: true }),
      spec('KeyP', { alt: true, shift: true }),
      spec('Backquote', { alt: true, shift: true }),
    ]);
    expect((root.querySelector('input[name=shift]') as HTMLInputElement).checked).toBe(true);
    expect(select.value).toBe('Backquote');
  });

  it('lists a stored key that is not offered instead of showing another one', async () => {
    const { root } = await mountWith(new FakeTransport(), <Harness initial={spec('KeyZ')} sent={[]} />);
    const select = root.querySelector('select') as HTMLSelectElement;
    expect(select.value).toBe('KeyZ');
    expect([...select.options].map((o) => o.value)).toEqual(['KeyZ', 'KeyP', 'Space', 'Backquote']);
  });
});

describe('hotkey editor names', () => {
  it('is a group named by the title it sits under, or by its own label, with its key list named', async () => {
    const { root } = await mountWith(
      new FakeTransport(),
      <>
        <Subsection title="Hotkey di apertura">
          <HotkeyEditor spec={spec('KeyS')} keys={['KeyS']} onChange={() => {}} />
        </Subsection>
        <Subsection title="Scorciatoie">
          <HotkeyEditor label="Metà sinistra" spec={spec('ArrowLeft')} keys={['ArrowLeft']} onChange={() => {}} />
        </Subsection>
      </>,
    );
    const groups = allByRole(root, 'group');
    expect(groups.map(nameOf)).toEqual(['Hotkey di apertura', 'Metà sinistra']);
    for (const g of groups) expect(allByRole(g, 'combobox').map(nameOf)).toEqual(['Tasto']);
    expect(allByRole(groups[0]!, 'checkbox').map(nameOf)).toEqual(['ctrl', 'alt', 'shift', 'meta']);
  });
});

describe('debounced search', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('fires 60 ms after the last call, with the newest arguments only', () => {
    const fn = vi.fn();
    const d = debounce(fn, 60);
    d('a');
    vi.advanceTimersByTime(59);
    d('ab');
    vi.advanceTimersByTime(59);
    expect(fn).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(fn.mock.calls).toEqual([['ab']]);
    d('x');
    d.cancel();
    vi.advanceTimersByTime(100);
    expect(fn).toHaveBeenCalledTimes(1);
  });

  it('sends the query typed last, and nothing after the view is gone', async () => {
    const transport = new FakeTransport({ emoji_search: () => [] });
    function Search() {
      const run = useDebouncedSearch((q) => void transport.invoke('emoji_search', { query: q }));
      return <input onInput={(e) => run(e.currentTarget.value)} />;
    }
    const view = await mountWith(transport, <Search />);
    const input = view.root.querySelector('input');
    await typeInto(input, 'gat');
    await act(() => {
      vi.advanceTimersByTime(30);
    });
    await typeInto(input, 'gatto');
    await act(() => {
      vi.advanceTimersByTime(60);
    });
    expect(transport.argsOf('emoji_search')).toEqual([{ query: 'gatto' }]);
    await typeInto(input, 'cane');
    view.unmount();
    await act(() => {
      vi.advanceTimersByTime(200);
    });
    expect(transport.count('emoji_search')).toBe(1);
  });
});
