import type { FunctionComponent } from 'preact';
import { ClipboardSection } from './ClipboardSection';
import { HotkeyOnlySection } from './HotkeyOnlySection';
import { LauncherSection } from './LauncherSection';
import { KEYS } from './names';
import { PomodoroSection } from './PomodoroSection';
import { SnippetSection } from './SnippetSection';
import { WindowManagerSection } from './WindowManagerSection';

function hotkeyOnly(heading: string, prefix: string, keys: readonly string[]): FunctionComponent {
  return () => (
    <HotkeyOnlySection
      heading={heading}
      getCmd={`${prefix}_get_hotkey`}
      setCmd={`${prefix}_set_hotkey`}
      keys={keys}
    />
  );
}

/** The section shown under each module's card while it is enabled and expanded. */
export const MODULE_SECTIONS: Record<string, FunctionComponent> = {
  window_manager: WindowManagerSection,
  launcher: LauncherSection,
  clipboard_manager: ClipboardSection,
  snippet_manager: SnippetSection,
  shelf: hotkeyOnly('Hotkey di apertura', 'shelf', KEYS.shelf),
  quick_task_capture: hotkeyOnly('Hotkey di cattura', 'quick_task', KEYS.quick_task_capture),
  pomodoro_timer: PomodoroSection,
  emoji_picker: hotkeyOnly('Hotkey di apertura', 'emoji', KEYS.emoji_picker),
  dev_scratchpad: hotkeyOnly('Hotkey di apertura', 'scratchpad', KEYS.dev_scratchpad),
};
