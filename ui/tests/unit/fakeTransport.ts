import { CommandError, type Args, type Surface, type Transport, type Unsubscribe } from '../../src/transport';
import type { HotkeySpec, ModuleDetails, ModuleInfo } from '../../src/types';
import { MODULE_VIEWS } from '../../src/views/modules';
import moduleDetails from './moduleDetails.json';

export interface Call {
  cmd: string;
  args: Args;
}

type Handler = (args: Args) => unknown;

/** Records every command a view sends and answers from a table; events are emitted by the test. */
export class FakeTransport implements Transport {
  readonly calls: Call[] = [];
  readonly handlers: Record<string, Handler>;
  readonly readyCalls: number[] = [];
  private readonly listeners = new Map<string, Set<(payload: unknown) => void>>();

  constructor(
    handlers: Record<string, Handler> = {},
    readonly label = 'settings',
  ) {
    this.handlers = { ...coreDefaults(), ...handlers };
  }

  async invoke<T = unknown>(cmd: string, args: Args = {}): Promise<T> {
    this.calls.push({ cmd, args });
    const handler = this.handlers[cmd];
    if (!handler) throw new CommandError(`comando sconosciuto: ${cmd}`);
    return (await handler(args)) as T;
  }

  readonly loginItem = {
    isEnabled: async () => (await this.invoke<boolean>('login_item.is_enabled')) === true,
    enable: async () => {
      await this.invoke('login_item.enable');
    },
    disable: async () => {
      await this.invoke('login_item.disable');
    },
  };

  listen<T>(event: string, handler: (payload: T) => void): Unsubscribe {
    let set = this.listeners.get(event);
    if (!set) this.listeners.set(event, (set = new Set()));
    const h = handler as (payload: unknown) => void;
    set.add(h);
    return () => set.delete(h);
  }

  emit(event: string, payload: unknown): void {
    for (const h of this.listeners.get(event) ?? []) h(payload);
  }

  listenerCount(event: string): number {
    return this.listeners.get(event)?.size ?? 0;
  }

  onDrop(_handler: (paths: string[]) => void): Unsubscribe {
    return () => {};
  }
  onFocusChange(_handler: (focused: boolean) => void): Unsubscribe {
    return () => {};
  }
  imageUrl(path: string): string {
    return `test-image:${path}`;
  }
  ready(): void {
    this.readyCalls.push(this.calls.length);
  }
  /** What the view last kept, as the shell would hold it (a copy of plain data). */
  kept: unknown = null;
  keepDraft(draft: unknown): void {
    this.kept = JSON.parse(JSON.stringify(draft)) as unknown;
  }
  draft<T>(): Promise<T | null> {
    return Promise.resolve(this.kept as T | null);
  }
  readonly surfaces: Surface[] = [];
  reportSurface(surface: Surface): void {
    this.surfaces.push(surface);
  }

  /** Arguments of every call of `cmd`, in order. */
  argsOf(cmd: string): Args[] {
    return this.calls.filter((c) => c.cmd === cmd).map((c) => c.args);
  }
  count(cmd: string): number {
    return this.argsOf(cmd).length;
  }
  cmds(): string[] {
    return this.calls.map((c) => c.cmd);
  }
  clear(): void {
    this.calls.length = 0;
  }
}

/** Every module, in the order of the front end's table (the core's registry order). */
export const MODULE_IDS = MODULE_VIEWS.map((m) => m.id);

/**
 * The core's answer to list_module_details, as a fresh core gives it: recorded from the core,
 * which the devhost contract test checks it against.
 */
export const MODULE_DETAILS: ModuleDetails[] = moduleDetails;

export function modules(...enabled: string[]): ModuleInfo[] {
  return MODULE_IDS.map((id) => ({ id, enabled: enabled.includes(id) }));
}

export function spec(key: string, mods: Partial<Omit<HotkeySpec, 'key'>> = {}): HotkeySpec {
  return { alt: false, ctrl: false, shift: false, meta: false, ...mods, key };
}

const ctrlAlt = (key: string): HotkeySpec => spec(key, { ctrl: true, alt: true });

/** Answers of a fresh core, as the command table describes them. */
function coreDefaults(): Record<string, Handler> {
  const nil = (): null => null;
  return {
    list_modules: () => modules(),
    list_module_details: () => MODULE_DETAILS,
    set_module_enabled: nil,
    get_permission_status: () => [
      { kind: 'accessibility', granted: false },
      { kind: 'screen_recording', granted: true },
    ],
    open_permission_settings: nil,
    'login_item.is_enabled': () => false,
    'login_item.enable': nil,
    'login_item.disable': nil,
    get_desktop_notices: () => [],
    list_hotkey_states: () => [],
    wm_desktop_keys_note: () => null,
    get_desktop_capabilities: () => [],
    wm_list_hotkeys: () =>
      ['left_half', 'right_half', 'maximize'].map((action, i) => ({
        action,
        hotkey: ctrlAlt(['ArrowLeft', 'ArrowRight', 'Enter'][i] as string),
      })),
    wm_set_hotkey: nil,
    wm_list_layouts: () => [],
    wm_save_layout: nil,
    wm_apply_layout: nil,
    wm_delete_layout: nil,
    launcher_get_hotkey: () => spec('Space', { meta: true }),
    launcher_set_hotkey: nil,
    launcher_get_hotkey_label: () => 'Option+Space',
    launcher_reindex: nil,
    clipboard_get_hotkey: () => ctrlAlt('KeyV'),
    clipboard_set_hotkey: nil,
    clipboard_get_max_items: () => 200,
    clipboard_set_max_items: nil,
    snippets_list: () => [],
    snippets_create: nil,
    snippets_delete: nil,
    snippets_is_paused: () => false,
    snippets_get_hotkey: () => ctrlAlt('KeyN'),
    snippets_set_hotkey: nil,
    pomodoro_get_settings: () => ({ focus_minutes: 25, break_minutes: 5 }),
    pomodoro_set_settings: nil,
    pomodoro_status: () => ({ running: false, kind: null, remaining_secs: 0 }),
    pomodoro_stats: () => ({ today: 0, week: 0 }),
    pomodoro_start: nil,
    pomodoro_stop: nil,
    pomodoro_get_hotkey: () => ctrlAlt('KeyP'),
    pomodoro_set_hotkey: nil,
    shelf_list: () => [],
    quick_task_recent: () => [],
    quick_task_destination: () => 'Taskwarrior',
    emoji_search: () => [],
    shelf_get_hotkey: () => ctrlAlt('KeyS'),
    shelf_set_hotkey: nil,
    quick_task_get_hotkey: () => ctrlAlt('KeyT'),
    quick_task_set_hotkey: nil,
    emoji_get_hotkey: () => ctrlAlt('KeyE'),
    emoji_set_hotkey: nil,
    scratchpad_get_hotkey: () => ctrlAlt('KeyH'),
    scratchpad_set_hotkey: nil,
  };
}

export function fail(text: string): Handler {
  return () => {
    throw new CommandError(text);
  };
}
