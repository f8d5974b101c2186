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
