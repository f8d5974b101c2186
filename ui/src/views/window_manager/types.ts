// Records the core's window manager commands answer, as the views read them.
import type { HotkeySpec } from '../../types';

export interface WmHotkey {
  action: string;
  hotkey: HotkeySpec;
}

export interface LayoutInfo {
  id: number;
  name: string;
}
