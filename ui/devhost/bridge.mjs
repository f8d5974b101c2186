#!/usr/bin/env node
// Serves the built front end to a browser and carries its commands and events to brumeta-devhost,
// which speaks JSON lines over standard input and output. Used by the browser tests and for UI
// development: `npm run dev` builds the UI and starts this bridge on a fresh data directory.
//
//   POST /invoke          {"cmd": name, "args": {...}} → {"ok": result} | {"error": text}
//   GET  /events?label=L  server-sent events {"event", "payload"} meant for window L or for all
//   GET  /image?path=P    a PNG from the data directory's clipboard-images folder
//   GET  /…               the files of dist/
//
// Listens on 127.0.0.1 only. Requests must name that host (no DNS rebinding) and send JSON
// (a cross-site form post cannot reach /invoke without a CORS preflight, which is never granted).

import { spawn } from 'node:child_process';
import { createReadStream } from 'node:fs';
import { mkdtemp, readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve, sep } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const UI_DIR = resolve(dirname(fileURLToPath(import.meta.url)), '..');
export const DEFAULT_DEVHOST = resolve(UI_DIR, '../build/brumeta-devhost');
export const DEFAULT_DIST = resolve(UI_DIR, 'dist');
const MAX_BODY = 1 << 20;
const READY_TIMEOUT_MS = 30_000;

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
};

/** Path of the devhost executable: $BRUMETA_DEVHOST, else ../build/brumeta-devhost from ui/. */
export function devhostPath() {
  const fromEnv = process.env.BRUMETA_DEVHOST;
  return fromEnv ? resolve(UI_DIR, fromEnv) : DEFAULT_DEVHOST;
}

/** Starts the devhost process on `dataDir` and resolves once it has printed {"ready":true}. */
export function startDevhost(executable, dataDir, { stderr = 'inherit' } = {}) {
  const child = spawn(executable, [dataDir], { stdio: ['pipe', 'pipe', stderr] });
  const pending = new Map();
  const eventListeners = new Set();
  let nextId = 1;
  let exited = null;

  const ready = new Promise((resolveReady, rejectReady) => {
    const timer = setTimeout(() => {
      rejectReady(new Error(`brumeta-devhost non pronto dopo ${READY_TIMEOUT_MS} ms`));
      child.kill('SIGKILL');
    }, READY_TIMEOUT_MS);
    child.once('error', (err) => {
      clearTimeout(timer);
      rejectReady(new Error(`brumeta-devhost non avviabile (${executable}): ${err.message}`));
    });
    child.once('exit', (code, signal) => {
      clearTimeout(timer);
      exited = signal ? `segnale ${signal}` : `codice ${code}`;
      rejectReady(new Error(`brumeta-devhost terminato (${exited}) prima di essere pronto`));
      for (const { reject } of pending.values()) reject(new Error(`brumeta-devhost terminato (${exited})`));
      pending.clear();
    });

    createInterface({ input: child.stdout }).on('line', (line) => {
      let msg;
      try {
        msg = JSON.parse(line);
      } catch {
        process.stderr.write(`[bridge] riga non JSON dal devhost: ${line}\n`);
        return;
      }
      if (msg && msg.ready === true) {
        clearTimeout(timer);
        resolveReady();
      } else if (msg && typeof msg.event === 'string') {
        const ev = { event: msg.event, payload: msg.payload ?? null, target: msg.target ?? null };
        for (const listener of eventListeners) listener(ev);
      } else if (msg && pending.has(msg.id)) {
        const { resolve: done } = pending.get(msg.id);
        pending.delete(msg.id);
        done(typeof msg.error === 'string' ? { error: msg.error } : { ok: msg.ok ?? null });
      }
    });
  });

  return {
    child,
    ready,
    /** Sends one command; resolves {ok} or {error}, rejects only when the devhost is gone. */
    request(cmd, args = {}) {
      if (exited) return Promise.reject(new Error(`brumeta-devhost terminato (${exited})`));
      const id = nextId++;
      return new Promise((resolveReq, rejectReq) => {
        pending.set(id, { resolve: resolveReq, reject: rejectReq });
        child.stdin.write(`${JSON.stringify({ id, cmd, args })}\n`);
      });
    },
    onEvent(listener) {
      eventListeners.add(listener);
      return () => eventListeners.delete(listener);
    },
    async stop() {
      if (exited) return;
      const gone = new Promise((r) => child.once('exit', r));
      // quit_app ends the process without answering; closing stdin alone does not stop it.
      child.stdin.write(`${JSON.stringify({ id: nextId++, cmd: 'quit_app', args: {} })}\n`);
      child.stdin.end();
      const timer = setTimeout(() => child.kill('SIGTERM'), 2000);
      await gone;
      clearTimeout(timer);
    },
  };
}

function readBody(req) {
  return new Promise((resolveBody, rejectBody) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY) {
        rejectBody(new Error('richiesta troppo grande'));
        req.destroy();
      } else chunks.push(chunk);
    });
    req.on('end', () => resolveBody(Buffer.concat(chunks).toString('utf8')));
    req.on('error', rejectBody);
  });
}

function sendJson(res, status, value) {
  const body = JSON.stringify(value);
  res.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8', 'Cache-Control': 'no-store' });
  res.end(body);
}

/** Resolves `rel` inside `root`, or null when it would leave it. */
function inside(root, rel) {
  const full = resolve(root, `.${sep}${rel}`);
  return full === root || full.startsWith(root + sep) ? full : null;
}

async function serveFile(res, file, type) {
  let info;
  try {
    info = await stat(file);
  } catch {
    info = null;
  }
  if (!info || !info.isFile()) {
    res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
    res.end('non trovato');
    return;
  }
  res.writeHead(200, { 'Content-Type': type, 'Content-Length': info.size, 'Cache-Control': 'no-store' });
  createReadStream(file).pipe(res);
}

/**
 * Starts the devhost on `dataDir` and the HTTP bridge in front of it.
 * Resolves { url, port, dataDir, invoke(cmd, args), onEvent(listener), close() }.
 */
export async function startBridge({
  devhost = devhostPath(),
  dataDir,
  dist = DEFAULT_DIST,
  port = 0,
  stderr = 'inherit',
} = {}) {
  const dir = dataDir ?? (await mkdtemp(join(tmpdir(), 'brumeta-dev-')));
  await readFile(join(dist, 'index.html')).catch(() => {
    throw new Error(`${join(dist, 'index.html')} mancante: eseguire prima "npm run build"`);
  });
  const host = startDevhost(devhost, dir, { stderr });
  await host.ready;

  const clients = new Set();
  host.onEvent((ev) => {
    const data = `data: ${JSON.stringify({ event: ev.event, payload: ev.payload })}\n\n`;
    for (const client of clients) {
      if (ev.target === null || ev.target === client.label) client.res.write(data);
    }
  });

  let actualPort = 0;
  const allowedHosts = () => new Set([`127.0.0.1:${actualPort}`, `localhost:${actualPort}`]);

  const server = createServer(async (req, res) => {
    try {
      if (!allowedHosts().has(req.headers.host ?? '')) {
        res.writeHead(403).end();
        return;
      }
      const url = new URL(req.url ?? '/', `http://${req.headers.host}`);

      if (url.pathname === '/invoke') {
        if (req.method !== 'POST') return sendJson(res, 405, { error: 'metodo non consentito' });
        if (!(req.headers['content-type'] ?? '').startsWith('application/json')) {
          return sendJson(res, 415, { error: 'serve application/json' });
        }
        let msg;
        try {
          msg = JSON.parse(await readBody(req));
        } catch (err) {
          return sendJson(res, 400, { error: `richiesta non valida: ${err.message}` });
        }
        if (!msg || typeof msg.cmd !== 'string') return sendJson(res, 400, { error: 'cmd mancante' });
        const args = msg.args && typeof msg.args === 'object' ? msg.args : {};
        try {
          return sendJson(res, 200, await host.request(msg.cmd, args));
        } catch (err) {
          return sendJson(res, 200, { error: err.message });
        }
      }

      if (url.pathname === '/events') {
        res.writeHead(200, {
          'Content-Type': 'text/event-stream; charset=utf-8',
          'Cache-Control': 'no-store',
          Connection: 'keep-alive',
        });
        res.write(': connesso\n\n');
        const client = { label: url.searchParams.get('label') ?? '', res };
        clients.add(client);
        req.on('close', () => clients.delete(client));
        return;
      }

      if (url.pathname === '/image') {
        const wanted = url.searchParams.get('path') ?? '';
        const folder = await realpath(join(dir, 'clipboard-images')).catch(() => null);
        const file = await realpath(wanted).catch(() => null);
        if (!folder || !file || !file.startsWith(folder + sep)) {
          res.writeHead(404).end();
          return;
        }
        return serveFile(res, file, 'image/png');
      }

      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405).end();
        return;
      }
      const rel = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname);
      const file = inside(dist, rel);
      if (!file) {
        res.writeHead(404).end();
        return;
      }
      return serveFile(res, file, TYPES[extname(file)] ?? 'application/octet-stream');
    } catch (err) {
      if (!res.headersSent) res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(String(err?.message ?? err));
    }
  });

  await new Promise((resolveListen, rejectListen) => {
    server.once('error', rejectListen);
    server.listen(port, '127.0.0.1', resolveListen);
  });
  actualPort = server.address().port;

  return {
    url: `http://127.0.0.1:${actualPort}`,
    port: actualPort,
    dataDir: dir,
    /** Runs a command on the devhost: resolves its result, rejects with its error text. */
    async invoke(cmd, args = {}) {
      const reply = await host.request(cmd, args);
      if ('error' in reply) throw new Error(reply.error);
      return reply.ok;
    },
    onEvent: (listener) => host.onEvent(listener),
    async close() {
      for (const client of clients) client.res.end();
      clients.clear();
      await new Promise((r) => server.close(r));
      server.closeAllConnections?.();
      await host.stop();
    },
  };
}

function parseCli(argv) {
  const opts = {};
  for (let i = 0; i < argv.length; i++) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (flag === '--devhost') opts.devhost = resolve(value);
    else if (flag === '--data') opts.dataDir = resolve(value);
    else if (flag === '--port') opts.port = Number(value);
    else {
      process.stderr.write(`uso: bridge.mjs [--devhost PERCORSO] [--data CARTELLA] [--port N]\n`);
      process.exit(2);
    }
    i++;
  }
  return opts;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const bridge = await startBridge(parseCli(process.argv.slice(2)));
  process.stdout.write(`brumeta UI: ${bridge.url}/index.html?label=settings\n`);
  process.stdout.write(`dati in ${bridge.dataDir}\n`);
  const shutdown = () => bridge.close().then(() => process.exit(0));
  process.on('SIGINT', shutdown);
  process.on('SIGTERM', shutdown);
}
