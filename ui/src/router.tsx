import type { FunctionComponent } from 'preact';
import { ClipboardView } from './views/clipboard/ClipboardView';
import { LauncherView } from './views/launcher/LauncherView';
import { EmojiView } from './views/emoji/EmojiView';
import { QuickTaskView } from './views/quick_task/QuickTaskView';
import { ScratchpadView } from './views/scratchpad/ScratchpadView';
import { SettingsView } from './views/settings/SettingsView';
import { ShelfView } from './views/shelf/ShelfView';

interface Route {
  view: FunctionComponent;
  /** Nothing is painted behind the view: only its own rounded surface shows over the window. */
  transparent: boolean;
}

const PANELS: Record<string, Route> = {
  launcher: { view: LauncherView, transparent: true },
  clipboard: { view: ClipboardView, transparent: true },
  shelf: { view: ShelfView, transparent: true },
  quick_task: { view: QuickTaskView, transparent: true },
  emoji: { view: EmojiView, transparent: true },
  scratchpad: { view: ScratchpadView, transparent: false },
};

const SETTINGS: Route = { view: SettingsView, transparent: false };

/** The view for a window label; any label that is not a panel's is the settings window. */
export function routeFor(label: string): Route {
  return Object.prototype.hasOwnProperty.call(PANELS, label) ? (PANELS[label] as Route) : SETTINGS;
}
