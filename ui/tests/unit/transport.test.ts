import { describe, expect, it, vi } from 'vitest';
import {
  CommandError,
  createNativeTransport,
  createTransport,
  encodePath,
  labelFromSearch,
} from '../../src/transport';

type Request = { cmd: string; args: unknown };

/** WebKit's message handler as the shell serves it: JSON text in, JSON text (or nothing) out. */
function shellHandler(answer: (m: Request) => unknown) {
  const seen: Request[] = [];
  const postMessage = vi.fn(async (text: string) => {
    const m = JSON.parse(text) as Request;
    seen.push(m);
    const result: unknown = await answer(m);
    return result === undefined ? undefined : JSON.stringify(result);
  });
  return { postMessage, seen };
}

function nativeWindow(search: string, handler: { postMessage: (text: string) => Promise<unknown> }) {
  const win = window;
  win.history.replaceState(null, '', `/index.html${search}`);
  (win as unknown as { webkit: unknown }).webkit = { messageHandlers: { brumeta: handler } };
  return win;
}

describe('native transport', () => {
  it('sends commands by name with named arguments and answers their result', async () => {
    const h = shellHandler((m) =>
      m.cmd === 'list_modules' ? [{ id: 'shelf', enabled: true }] : m.cmd === 'get_title' ? 'Già [1]' : undefined,
    );
    const t = createNativeTransport(nativeWindow('?label=shelf', h), h);
    expect(t.label).toBe('shelf');
    // Every request goes out as text and every answer is read from its text.
    await expect(t.invoke('list_modules')).resolves.toEqual([{ id: 'shelf', enabled: true }]);
    await expect(t.invoke('get_title')).resolves.toBe('Già [1]');
    // A reply without a value is the null of a command that returns nothing.
    await expect(t.invoke('set_module_enabled', { moduleId: 'shelf', enabled: false })).resolves.toBeNull();
    expect(h.seen).toEqual([
      { cmd: 'list_modules', args: {} },
      { cmd: 'get_title', args: {} },
      { cmd: 'set_module_enabled', args: { moduleId: 'shelf', enabled: false } },
    ]);
  });

  it('rejects with the error text of the core', async () => {
    const h = shellHandler(() => {
      throw new Error('modulo sconosciuto: Shelf');
    });
    const t = createNativeTransport(nativeWindow('', h), h);
    const err: unknown = await t.invoke('set_module_enabled', { moduleId: 'Shelf', enabled: true }).catch((e) => e);
    expect(err).toBeInstanceOf(CommandError);
    expect((err as Error).message).toBe('modulo sconosciuto: Shelf');
  });

  it('maps the login item onto the shell operations', async () => {
    const h = shellHandler((m) => {
      if (m.cmd === 'login_item.enable') throw new Error('permesso negato');
      return m.cmd === 'login_item.is_enabled' ? true : null;
    });
    const t = createNativeTransport(nativeWindow('', h), h);
    await expect(t.loginItem.isEnabled()).resolves.toBe(true);
    await expect(t.loginItem.disable()).resolves.toBeUndefined();
    await expect(t.loginItem.enable()).rejects.toThrow('permesso negato');
    expect(h.seen.map((m) => m.cmd)).toEqual(['login_item.is_enabled', 'login_item.disable', 'login_item.enable']);
  });

  it('delivers shell events by name until unsubscribed', () => {
    const h = shellHandler(() => null);
    const t = createNativeTransport(nativeWindow('', h), h);
    const got: unknown[] = [];
    const stop = t.listen('modules://changed', (p) => got.push(p));
    const fire = (event: string, payload: unknown) =>
      window.dispatchEvent(new CustomEvent('brumeta:event', { detail: { event, payload } }));
    fire('modules://changed', [1]);
    fire('launcher://opened', null);
    stop();
    fire('modules://changed', [2]);
    expect(got).toEqual([[1]]);
  });

  it('passes dropped file paths and ignores drops without any', () => {
    const h = shellHandler(() => null);
    const t = createNativeTransport(nativeWindow('', h), h);
    const drops: string[][] = [];
    const stop = t.onDrop((p) => drops.push(p));
    window.dispatchEvent(new CustomEvent('brumeta:drop', { detail: { paths: ['/a b/c.txt', '/d'] } }));
    window.dispatchEvent(new CustomEvent('brumeta:drop', { detail: { paths: [] } }));
    stop();
    window.dispatchEvent(new CustomEvent('brumeta:drop', { detail: { paths: ['/e'] } }));
    expect(drops).toEqual([['/a b/c.txt', '/d']]);
  });

  it('tells the shell it is ready once', () => {
    const h = shellHandler(() => null);
    const t = createNativeTransport(nativeWindow('', h), h);
    t.ready();
    t.ready();
    expect(h.seen).toEqual([{ cmd: 'shell.ready', args: {} }]);
  });

  it.each([
    [
      '/home/u/.config/com.mirapo.brumeta/clipboard-images/1a2b.png',
      'brumeta-image://local/home/u/.config/com.mirapo.brumeta/clipboard-images/1a2b.png',
    ],
    ['/home/Ana Rossi/immagini/à #1?.png', 'brumeta-image://local/home/Ana%20Rossi/immagini/%C3%A0%20%231%3F.png'],
  ])('turns %s into a loadable image URL', (path, url) => {
    const h = shellHandler(() => null);
    const t = createNativeTransport(nativeWindow('', h), h);
    expect(t.imageUrl(path)).toBe(url);
  });

  it('hands a draft to the shell and asks for it back', async () => {
    const h = shellHandler((m) => (m.cmd === 'shell.draft' ? { input: 'x' } : null));
    const t = createNativeTransport(nativeWindow('?label=scratchpad', h), h);
    t.keepDraft({ input: 'x' });
    await expect(t.draft()).resolves.toEqual({ input: 'x' });
    expect(h.seen).toEqual([
      { cmd: 'shell.keep_draft', args: { draft: { input: 'x' } } },
      { cmd: 'shell.draft', args: {} },
    ]);
  });

  it('is chosen when the shell provides its handler', async () => {
    const h = shellHandler(() => 'ok');
    const t = createTransport(nativeWindow('?label=emoji', h));
    expect(t.label).toBe('emoji');
    await expect(t.invoke('emoji_hide')).resolves.toBe('ok');
    expect(h.seen).toEqual([{ cmd: 'emoji_hide', args: {} }]);
  });
});

describe('helpers', () => {
  it.each([
    ['?label=settings', 'settings'],
    ['?x=1&label=quick_task', 'quick_task'],
    ['', ''],
  ])('reads the label from %j', (search, label) => {
    expect(labelFromSearch(search)).toBe(label);
  });

  it('keeps slashes and encodes each segment', () => {
    expect(encodePath('/a/b c/%/é')).toBe('/a/b%20c/%25/%C3%A9');
  });
});
