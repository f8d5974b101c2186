import type { ModuleView } from '../moduleView';
import { hotkeyOnlySection } from '../settings/HotkeyOnlySection';
import { ShelfView } from './ShelfView';

export const shelf: ModuleView = {
  id: 'shelf',
  panel: { label: 'shelf', view: ShelfView, transparent: true },
  section: hotkeyOnlySection('shelf', 'Hotkey di apertura', 'shelf'),
};
