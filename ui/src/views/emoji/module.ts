import type { ModuleView } from '../moduleView';
import { hotkeyOnlySection } from '../settings/HotkeyOnlySection';
import { EmojiView } from './EmojiView';

export const emoji: ModuleView = {
  id: 'emoji_picker',
  panel: { label: 'emoji', view: EmojiView, transparent: true },
  section: hotkeyOnlySection('emoji_picker', 'Hotkey di apertura', 'emoji'),
};
