import type { ModuleView } from '../moduleView';
import { ClipboardSection } from './ClipboardSection';
import { ClipboardView } from './ClipboardView';

export const clipboard: ModuleView = {
  id: 'clipboard_manager',
  panel: { label: 'clipboard', view: ClipboardView, transparent: true },
  section: ClipboardSection,
};
