import { mkdtemp, rm } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { startBridge, type Bridge } from '../../devhost/bridge.mjs';

let bridge: Bridge;
let dataDir: string;
beforeEach(async () => {
  dataDir = await mkdtemp(join(tmpdir(), 'brumeta-bridge-test-'));
  bridge = await startBridge({ dataDir, stderr: 'ignore' });
});
afterEach(async () => {
  await bridge?.close();
  await rm(dataDir, { recursive: true, force: true });
});

/** A raw request, so that Host and paths go out exactly as written. */
function raw(path: string, opts: { method?: string; host?: string; type?: string; body?: string } = {}) {
  return new Promise<{ status: number; body: string }>((resolve, reject) => {
    const req = request(
      {
        host: '127.0.0.1',
        port: bridge.port,
        path,
        method: opts.method ?? 'GET',
        headers: {
          Host: opts.host ?? `127.0.0.1:${bridge.port}`,
          ...(opts.type ? { 'Content-Type': opts.type } : {}),
        },
      },
      (res) => {
        let body = '';
        res.setEncoding('utf8');
        res.on('data', (c: string) => (body += c));
        res.on('end', () => resolve({ status: res.statusCode ?? 0, body }));
      },
    );
    req.on('error', reject);
    req.end(opts.body);
  });
}

/** Collects the events a window with `label` receives over the event stream. */
function subscribe(label: string) {
  const got: { event: string; payload: unknown }[] = [];
  const ctrl = new AbortController();
  const opened = fetch(`${bridge.url}/events?label=${label}`, { signal: ctrl.signal }).then(async (res) => {
    const reader = res.body!.getReader();
    const decoder = new TextDecoder();
    let buffer = '';
    void (async () => {
      for (;;) {
        const { value, done } = await reader.read().catch(() => ({ value: undefined, done: true }));
        if (done) return;
        buffer += decoder.decode(value, { stream: true });
        let end: number;
        while ((end = buffer.indexOf('\n\n')) >= 0) {
          const block = buffer.slice(0, end);
          buffer = buffer.slice(end + 2);
          const data = block.split('\n').find((l) => l.startsWith('data: '));
          if (data) got.push(JSON.parse(data.slice(6)));
        }
      }
    })();
  });
  return { got, opened, stop: () => ctrl.abort() };
}

const invoke = (cmd: string, args: unknown = {}) =>
  raw('/invoke', { method: 'POST', type: 'application/json', body: JSON.stringify({ cmd, args }) }).then((r) =>
    JSON.parse(r.body),
  );

describe('devhost bridge', () => {
  it('answers results and error texts of the core', async () => {
    expect(await invoke('list_modules')).toMatchObject({ ok: expect.arrayContaining([{ id: 'shelf', enabled: false }]) });
    expect(await invoke('set_module_enabled', { moduleId: 'Shelf', enabled: true })).toEqual({
      error: 'modulo sconosciuto: Shelf',
    });
  });

  it('sends an event for one window only to that window', async () => {
    const shelf = subscribe('shelf');
    const settings = subscribe('settings');
    await Promise.all([shelf.opened, settings.opened]);
    await invoke('set_module_enabled', { moduleId: 'shelf', enabled: true });
    await invoke('devhost.press', { spec: { alt: true, ctrl: true, shift: false, meta: false, key: 'KeyS' } });
    // Switching a module on also changes the hotkey states and what the Desktop section says,
    // announced to every window.
    const broadcasts = ['hotkeys://changed', 'desktop://capabilities'];
    const names = (got: { event: string }[]) => got.map((e) => e.event).filter((e) => !broadcasts.includes(e));
    await expect.poll(() => names(shelf.got)).toEqual(['modules://changed', 'shelf://opened']);
    expect(names(settings.got)).toEqual(['modules://changed']);
    expect(settings.got.map((e) => e.event)).toContain('hotkeys://changed');
    shelf.stop();
    settings.stop();
  });

  it.each([
    ['a foreign Host header', () => raw('/index.html', { host: 'evil.example:80' }), 403],
    ['a command posted as text/plain', () => raw('/invoke', { method: 'POST', type: 'text/plain', body: '{"cmd":"quit_app"}' }), 415],
    ['a path leaving dist/', () => raw('/..%2fpackage.json'), 404],
    ['an image outside clipboard-images', () => raw(`/image?path=${encodeURIComponent(join(dataDir, 'brumeta.sqlite3'))}`), 404],
  ])('refuses %s', async (_what, send, status) => {
    expect((await send()).status).toBe(status);
  });

  it('serves the built document', async () => {
    const res = await raw('/');
    expect(res.status).toBe(200);
    expect(res.body).toContain('<title>brumeta</title>');
  });
});
