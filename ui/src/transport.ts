// The only place that knows how commands and events travel between the views and the core.
// In the app the desktop shell's script-message bridge carries them; in tests and UI development
// the devhost bridge (devhost/bridge.mjs) does, over plain HTTP and server-sent events.

export type Args = Record<string, unknown>;
export type Unsubscribe = () => void;

/** A command's error, carrying the human-readable text the core (or shell) answered. */
export class CommandError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'CommandError';
  }
}

export interface LoginItem {
  isEnabled(): Promise<boolean>;
  enable(): Promise<void>;
  disable(): Promise<void>;
}

/** Where a panel's page draws its surface, in CSS pixels of the window, with its corner radius. */
export interface Surface {
  x: number;
  y: number;
  width: number;
  height: number;
  radius: number;
}

export interface Transport {
  /** Label of the window this document runs in. */
  readonly label: string;
  /** Runs a command with named arguments; rejects with a CommandError holding the error text. */
  invoke<T = unknown>(cmd: string, args?: Args): Promise<T>;
  /** The shell's login-item facility (not a dispatcher command). */
  readonly loginItem: LoginItem;
  /** Calls `handler` with the payload of every event of that name that reaches this window. */
  listen<T = unknown>(event: string, handler: (payload: T) => void): Unsubscribe;
  /** Calls `handler` with the absolute paths of files dropped on this window. */
  onDrop(handler: (paths: string[]) => void): Unsubscribe;
  /**
   * Calls `handler` with true when this window gains the keyboard focus, false when it loses it;
   * never in the desktop shell, which hides its panels on focus loss itself.
   */
  onFocusChange(handler: (focused: boolean) => void): Unsubscribe;
  /** A URL an <img> can load for a local file in the data directory's clipboard-images folder. */
  imageUrl(path: string): string;
  /** Tells the shell the first render is done, so it can map the window. Only the first call counts. */
  ready(): void;
  /**
   * Hands the shell what a person typed into this window (plain JSON data), to be given back by
   * `draft()` after the page was loaded again: the shell ends the pages of a long-idle app.
   */
  keepDraft(draft: unknown): void;
  /** What this window last handed to `keepDraft`, or null. */
  draft<T>(): Promise<T | null>;
  /**
   * Tells the shell what part of a transparent window the page draws, so the rest lets clicks
   * through (and, without a compositor, is not drawn at all).
   */
  reportSurface(surface: Surface): void;
}

export const EVENT_NAME = 'brumeta:event';
export const DROP_EVENT_NAME = 'brumeta:drop';

interface EventDetail {
  event: string;
  payload: unknown;
}

/** Reads the window label from a query string such as `?label=settings`; empty when absent. */
export function labelFromSearch(search: string): string {
  return new URLSearchParams(search).get('label') ?? '';
}

/** Percent-encodes each segment of an absolute path, keeping the slashes. */
export function encodePath(path: string): string {
  return path
    .split('/')
    .map((segment) => encodeURIComponent(segment))
    .join('/');
}

function errorText(err: unknown): string {
  if (err instanceof Error) return err.message;
  if (typeof err === 'string') return err;
  try {
    return JSON.stringify(err);
  } catch {
    return String(err);
  }
}

/** Fan-out of named events to their subscribers. */
class EventHub {
  private readonly handlers = new Map<string, Set<(payload: unknown) => void>>();

  add(event: string, handler: (payload: unknown) => void): Unsubscribe {
    let set = this.handlers.get(event);
    if (!set) {
      set = new Set();
      this.handlers.set(event, set);
    }
    set.add(handler);
    return () => {
      set.delete(handler);
    };
  }

  dispatch(event: string, payload: unknown): void {
    const set = this.handlers.get(event);
    if (!set) return;
    for (const handler of [...set]) {
      try {
        handler(payload);
      } catch (err) {
        console.error(`[brumeta] gestore dell'evento ${event} fallito:`, err);
      }
    }
  }
}

function listenDrops(win: Window, handler: (paths: string[]) => void): Unsubscribe {
  const listener = (e: Event): void => {
    const detail = (e as CustomEvent<{ paths?: unknown }>).detail;
    const paths = Array.isArray(detail?.paths)
      ? detail.paths.filter((p): p is string => typeof p === 'string')
      : [];
    if (paths.length > 0) handler(paths);
  };
  win.addEventListener(DROP_EVENT_NAME, listener);
  return () => win.removeEventListener(DROP_EVENT_NAME, listener);
}

function listenFocus(win: Window, handler: (focused: boolean) => void): Unsubscribe {
  const onFocus = (): void => handler(true);
  const onBlur = (): void => handler(false);
  win.addEventListener('focus', onFocus);
  win.addEventListener('blur', onBlur);
  return () => {
    win.removeEventListener('focus', onFocus);
    win.removeEventListener('blur', onBlur);
  };
}

// ---------------------------------------------------------------------------------------------
// Native bridge of the desktop shell.

/** WebKit's message handler: a request goes out as JSON text and its answer comes back as JSON text. */
interface NativeHandler {
  postMessage(message: string): Promise<unknown>;
}

interface WebkitWindow {
  webkit?: { messageHandlers?: { brumeta?: NativeHandler } };
}

export function nativeHandler(win: Window): NativeHandler | undefined {
  return (win as unknown as WebkitWindow).webkit?.messageHandlers?.brumeta;
}

export function createNativeTransport(win: Window, handler: NativeHandler): Transport {
  const hub = new EventHub();
  win.addEventListener(EVENT_NAME, (e: Event) => {
    const detail = (e as CustomEvent<EventDetail>).detail;
    if (detail && typeof detail.event === 'string') hub.dispatch(detail.event, detail.payload);
  });

  // Requests and answers are encoded and decoded here, on every call: the handler object is
  // WebKit's own, and the page may be handed a new one at any time.
  const post = (cmd: string, args: Args): Promise<unknown> => handler.postMessage(JSON.stringify({ cmd, args }));
  const call = async <T>(cmd: string, args: Args = {}): Promise<T> => {
    let reply: unknown;
    try {
      reply = await post(cmd, args);
    } catch (err) {
      throw new CommandError(errorText(err));
    }
    // A reply without a value arrives as undefined; commands answer null then.
    return (typeof reply === 'string' ? JSON.parse(reply) : null) as T;
  };

  let readySent = false;
  return {
    label: labelFromSearch(win.location.search),
    invoke: call,
    loginItem: {
      isEnabled: async () => (await call<unknown>('login_item.is_enabled')) === true,
      enable: async () => {
        await call('login_item.enable');
      },
      disable: async () => {
        await call('login_item.disable');
      },
    },
    listen: <T>(event: string, h: (payload: T) => void) => hub.add(event, h as (p: unknown) => void),
    onDrop: (h) => listenDrops(win, h),
    // The desktop shell hides its panels on focus loss itself, and tells a real loss of the focus
    // from the brief one of a key grab (brumeta's own hotkey among them). The page sees both as a
    // blur: hiding on it raced the hotkey's own toggle, which then showed the panel again.
    onFocusChange: () => () => {},
    imageUrl: (path) => `brumeta-image://local${encodePath(path)}`,
    ready: () => {
      if (readySent) return;
      readySent = true;
      post('shell.ready', {}).catch(() => {});
    },
    keepDraft: (draft) => {
      post('shell.keep_draft', { draft }).catch(() => {});
    },
    draft: <T>() => call<T | null>('shell.draft'),
    reportSurface: (surface) => {
      post('shell.surface', { ...surface }).catch(() => {});
    },
  };
}

// ---------------------------------------------------------------------------------------------
// Devhost bridge: POST /invoke, server-sent events on /events, images on /image.

interface InvokeReply {
  ok?: unknown;
  error?: string;
}

const draftKey = (label: string): string => `brumeta-draft:${label}`;

export function createDevhostTransport(win: Window, base = ''): Transport {
  const hub = new EventHub();
  const label = labelFromSearch(win.location.search);
  const source = new EventSource(`${base}/events?label=${encodeURIComponent(label)}`);
  // Lets tests wait until events can reach the page before they cause any.
  source.onopen = () => {
    win.document.documentElement.dataset['events'] = 'open';
  };
  source.onmessage = (e: MessageEvent<string>) => {
    let detail: EventDetail;
    try {
      detail = JSON.parse(e.data) as EventDetail;
    } catch {
      return;
    }
    if (typeof detail.event === 'string') hub.dispatch(detail.event, detail.payload);
  };

  const call = async <T>(cmd: string, args: Args = {}): Promise<T> => {
    let reply: InvokeReply;
    try {
      const res = await fetch(`${base}/invoke`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ cmd, args }),
      });
      reply = (await res.json()) as InvokeReply;
    } catch (err) {
      throw new CommandError(errorText(err));
    }
    if (typeof reply.error === 'string') throw new CommandError(reply.error);
    return (reply.ok === undefined ? null : reply.ok) as T;
  };

  return {
    label,
    invoke: call,
    loginItem: {
      isEnabled: async () => (await call<unknown>('login_item.is_enabled')) === true,
      enable: async () => {
        await call('login_item.enable');
      },
      disable: async () => {
        await call('login_item.disable');
      },
    },
    listen: <T>(event: string, h: (payload: T) => void) => hub.add(event, h as (p: unknown) => void),
    onDrop: (h) => listenDrops(win, h),
    onFocusChange: (h) => listenFocus(win, h),
    imageUrl: (path) => `${base}/image?path=${encodeURIComponent(path)}`,
    ready: () => {
      win.document.documentElement.dataset['ready'] = 'true';
    },
    // The page's own session storage outlives a reload of the page, as the shell's copy does.
    keepDraft: (draft) => {
      win.sessionStorage.setItem(draftKey(label), JSON.stringify(draft));
    },
    draft: <T>() => {
      const text = win.sessionStorage.getItem(draftKey(label));
      return Promise.resolve(text === null ? null : (JSON.parse(text) as T));
    },
    // A browser page has no window of its own to shape; tests read what would have been sent.
    reportSurface: (surface) => {
      win.document.documentElement.dataset['surface'] = JSON.stringify(surface);
    },
  };
}

/** Picks the native bridge when the shell provides it, the devhost bridge otherwise. */
export function createTransport(win: Window = window): Transport {
  const native = nativeHandler(win);
  return native ? createNativeTransport(win, native) : createDevhostTransport(win);
}
