import type { ModuleView } from '../moduleView';
import { hotkeyOnlySection } from '../settings/HotkeyOnlySection';
import { QuickTaskView } from './QuickTaskView';

export const quickTask: ModuleView = {
  id: 'quick_task_capture',
  panel: { label: 'quick_task', view: QuickTaskView, transparent: true },
  section: hotkeyOnlySection('quick_task_capture', 'Hotkey di cattura', 'quick_task'),
};
