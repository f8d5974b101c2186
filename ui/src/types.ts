// Records exchanged with the core, as the views read them.

export interface ModuleInfo {
  id: string;
  enabled: boolean;
}

export interface PermissionStatus {
  kind: string;
  granted: boolean;
}

export interface HotkeySpec {
  alt: boolean;
  ctrl: boolean;
  shift: boolean;
  meta: boolean;
  key: string;
}

export interface WmHotkey {
  action: string;
  hotkey: HotkeySpec;
}

export interface LayoutInfo {
  id: number;
  name: string;
}

export interface ClipboardItem {
  id: number;
  kind: 'text' | 'image';
  content: string | null;
  image_path: string | null;
  pinned: boolean;
  created_at: string;
}

export interface Snippet {
  id: number;
  trigger: string;
  content: string;
}

export interface PomodoroStatus {
  running: boolean;
  kind: 'focus' | 'break' | null;
  remaining_secs: number;
}

export interface PomodoroSettings {
  focus_minutes: number;
  break_minutes: number;
}

export interface PomodoroStats {
  today: number;
  week: number;
}

export interface ShelfItem {
  id: number;
  kind: 'text' | 'file';
  content: string | null;
  file_path: string | null;
}

export interface CapturedTask {
  id: number;
  title: string;
  created_at: string;
}

export interface EmojiResult {
  emoji: string;
  use_count: number;
}

export interface HashResult {
  md5: string;
  sha1: string;
  sha256: string;
}

export interface RegexMatch {
  start: number;
  end: number;
  text: string;
}

/** Whether a hotkey a module tried to register is in force, and why not. */
export interface HotkeyState {
  module: string;
  /** The window manager's action; null for a module's one hotkey. */
  action: string | null;
  accelerator: string;
  active: boolean;
  /** The facility's reason when not active. */
  reason: string | null;
  /** The desktop assigns the key itself (a shortcut portal); absent from older cores. */
  desktop_assigns?: boolean;
  /** The key the desktop reports for the hotkey, once it has reported one. */
  trigger?: string | null;
}

/** What the core says of a module beyond its flag (list_module_details). */
export interface ModuleDetails {
  id: string;
  display_name: string;
  offered_keys: string[];
}

/** One row of the settings section "Desktop": what works on this desktop. */
export interface DesktopCapability {
  id: string;
  name: string;
  status: 'works' | 'needs_action' | 'not_possible';
  detail: string;
  lines: string[];
}
