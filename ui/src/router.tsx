import type { FunctionComponent } from 'preact';
import { ClipboardView } from './views/clipboard/ClipboardView';
import { LauncherView } from './views/launcher/LauncherView';
import { SettingsView } from './views/settings/SettingsView';
import { PanelFrame } from './widgets/PanelFrame';

interface Route {
  view: FunctionComponent;
  /** Nothing is painted behind the view: only its own rounded surface shows over the window. */
  transparent: boolean;
}

/** Panels whose views come with their modules: an empty frame (or page) holds their place. */
function framedPanel(label: string): FunctionComponent {
  return () => (
    <main class="panel-view" data-view={label}>
      <PanelFrame />
    </main>
  );
}
function plainPanel(label: string): FunctionComponent {
  return () => <main class="panel-view" data-view={label} />;
}

const PANELS: Record<string, Route> = {
  launcher: { view: LauncherView, transparent: true },
  clipboard: { view: ClipboardView, transparent: true },
  shelf: { view: framedPanel('shelf'), transparent: true },
  quick_task: { view: framedPanel('quick_task'), transparent: true },
  emoji: { view: framedPanel('emoji'), transparent: true },
  scratchpad: { view: plainPanel('scratchpad'), transparent: false },
};

const SETTINGS: Route = { view: SettingsView, transparent: false };

/** The view for a window label; any label that is not a panel's is the settings window. */
export function routeFor(label: string): Route {
  return Object.prototype.hasOwnProperty.call(PANELS, label) ? (PANELS[label] as Route) : SETTINGS;
}
