import type { FunctionComponent } from 'preact';
import { MODULE_VIEWS } from './views/modules';
import { SettingsView } from './views/settings/SettingsView';

interface Route {
  view: FunctionComponent;
  /** Nothing is painted behind the view: only its own rounded surface shows over the window. */
  transparent: boolean;
}

const SETTINGS: Route = { view: SettingsView, transparent: false };

/** The view for a window label; any label that is not a panel's is the settings window. */
export function routeFor(label: string): Route {
  const panel = MODULE_VIEWS.find((m) => m.panel?.label === label)?.panel;
  return panel ? { view: panel.view, transparent: panel.transparent } : SETTINGS;
}
