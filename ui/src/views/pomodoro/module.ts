import type { ModuleView } from '../moduleView';
import { PomodoroSection } from './PomodoroSection';

export const pomodoro: ModuleView = {
  id: 'pomodoro_timer',
  section: PomodoroSection,
};
