import type { ModuleView } from '../moduleView';
import { LauncherSection } from './LauncherSection';
import { LauncherView } from './LauncherView';

export const launcher: ModuleView = {
  id: 'launcher',
  panel: { label: 'launcher', view: LauncherView, transparent: true },
  section: LauncherSection,
};
