// Display names and key lists of the settings view.

const MODULE_NAMES: Record<string, string> = {
  window_manager: 'Window Manager',
  launcher: 'Launcher',
  clipboard_manager: 'Clipboard Manager',
  snippet_manager: 'Snippet Manager',
  shelf: 'Shelf',
  quick_task_capture: 'Quick Task Capture',
  pomodoro_timer: 'Pomodoro Timer',
  emoji_picker: 'Emoji & Simboli',
  dev_scratchpad: 'Dev Scratchpad',
};

const PERMISSION_NAMES: Record<string, string> = {
  accessibility: 'Accessibility',
  screen_recording: 'Registrazione schermo',
};

const ACTION_LABELS: Record<string, string> = {
  left_half: 'Metà sinistra',
  right_half: 'Metà destra',
  top_half: 'Metà superiore',
  bottom_half: 'Metà inferiore',
  top_left: 'Angolo in alto a sinistra',
  top_right: 'Angolo in alto a destra',
  bottom_left: 'Angolo in basso a sinistra',
  bottom_right: 'Angolo in basso a destra',
  left_third: 'Terzo sinistro',
  center_third: 'Terzo centrale',
  right_third: 'Terzo destro',
  maximize: 'Massimizza',
  cycle_same_app: 'Cicla finestre stessa app',
};

function lookup(table: Record<string, string>, id: string): string {
  return Object.prototype.hasOwnProperty.call(table, id) ? (table[id] as string) : id;
}

export const moduleName = (id: string): string => lookup(MODULE_NAMES, id);
export const permissionName = (kind: string): string => lookup(PERMISSION_NAMES, kind);
export const actionLabel = (action: string): string => lookup(ACTION_LABELS, action);

/** Keys offered by each section's hotkey editor, in display order. */
export const KEYS = {
  window_manager: [
    'ArrowLeft',
    'ArrowRight',
    'ArrowUp',
    'ArrowDown',
    'KeyU',
    'KeyI',
    'KeyJ',
    'KeyK',
    'KeyD',
    'KeyF',
    'KeyG',
    'Enter',
    'Backquote',
  ],
  launcher: ['Space', 'ArrowLeft', 'ArrowRight', 'Enter', 'Backquote'],
  clipboard_manager: ['KeyV', 'KeyC', 'Space', 'Backquote'],
  snippet_manager: ['KeyN', 'Space', 'Backquote'],
  pomodoro_timer: ['KeyP', 'Space', 'Backquote'],
  shelf: ['KeyS', 'KeyD', 'Space', 'Backquote'],
  quick_task_capture: ['KeyT', 'Enter', 'Space', 'Backquote'],
  emoji_picker: ['KeyE', 'Space', 'Backquote'],
  dev_scratchpad: ['KeyH', 'KeyJ', 'Space', 'Backquote'],
} as const satisfies Record<string, readonly string[]>;
