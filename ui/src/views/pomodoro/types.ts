// Records the core's pomodoro commands answer, as the views read them.

export interface PomodoroStatus {
  running: boolean;
  kind: 'focus' | 'break' | null;
  remaining_secs: number;
}

export interface PomodoroSettings {
  focus_minutes: number;
  break_minutes: number;
}

export interface PomodoroStats {
  today: number;
  week: number;
}
