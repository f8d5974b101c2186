import type { ModuleView } from '../moduleView';
import { WindowManagerSection } from './WindowManagerSection';

export const windowManager: ModuleView = {
  id: 'window_manager',
  section: WindowManagerSection,
};
