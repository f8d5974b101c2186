import type { ModuleView } from '../moduleView';
import { hotkeyOnlySection } from '../settings/HotkeyOnlySection';
import { ScratchpadView } from './ScratchpadView';

export const scratchpad: ModuleView = {
  id: 'dev_scratchpad',
  panel: { label: 'scratchpad', view: ScratchpadView, transparent: false },
  section: hotkeyOnlySection('dev_scratchpad', 'Hotkey di apertura', 'scratchpad'),
};
