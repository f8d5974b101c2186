import type { FunctionComponent } from 'preact';
import { SettingsView } from './views/settings/SettingsView';

interface Route {
  view: FunctionComponent;
  /** Nothing is painted behind the view: only its own rounded surface shows over the window. */
  transparent: boolean;
}

/** Panels still to be built by their modules: an empty container holds their place. */
function panelPlaceholder(label: string): FunctionComponent {
  return () => <main class="panel-view" data-view={label} />;
}

const PANELS: Record<string, Route> = {
  launcher: { view: panelPlaceholder('launcher'), transparent: true },
  clipboard: { view: panelPlaceholder('clipboard'), transparent: true },
  shelf: { view: panelPlaceholder('shelf'), transparent: true },
  quick_task: { view: panelPlaceholder('quick_task'), transparent: true },
  emoji: { view: panelPlaceholder('emoji'), transparent: true },
  scratchpad: { view: panelPlaceholder('scratchpad'), transparent: false },
};

const SETTINGS: Route = { view: SettingsView, transparent: false };

/** The view for a window label; any label that is not a panel's is the settings window. */
export function routeFor(label: string): Route {
  return Object.prototype.hasOwnProperty.call(PANELS, label) ? (PANELS[label] as Route) : SETTINGS;
}
