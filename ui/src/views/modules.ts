// The one table of the front end's modules: the router finds each panel's view here and the
// settings list each module's section.
import { clipboard } from './clipboard/module';
import { emoji } from './emoji/module';
import { launcher } from './launcher/module';
import type { ModuleView } from './moduleView';
import { pomodoro } from './pomodoro/module';
import { quickTask } from './quick_task/module';
import { scratchpad } from './scratchpad/module';
import { shelf } from './shelf/module';
import { snippets } from './snippets/module';
import { windowManager } from './window_manager/module';

export const MODULE_VIEWS: readonly ModuleView[] = [
  windowManager,
  launcher,
  clipboard,
  snippets,
  shelf,
  quickTask,
  pomodoro,
  emoji,
  scratchpad,
];

export function moduleView(id: string): ModuleView | undefined {
  return MODULE_VIEWS.find((m) => m.id === id);
}
