import { useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { HotkeySpec } from '../../types';
import type { PomodoroSettings, PomodoroStats, PomodoroStatus } from './types';
import { HotkeyEditor } from '../../widgets/HotkeyEditor';
import { useAlive, usePoll } from '../../widgets/usePoll';
import { useOfferedKeys } from '../settings/moduleDetails';
import { Subsection } from '../settings/Subsection';
import { useHotkey } from '../settings/useHotkey';
import { HotkeyStateNote } from '../settings/hotkeyStates';

export const POMODORO_POLL_MS = 2000;

/** "🍅 5:03": minutes not padded, seconds padded to two digits. */
export function formatRemaining(kind: PomodoroStatus['kind'], secs: number): string {
  const symbol = kind === 'break' ? '☕' : '🍅';
  const minutes = Math.floor(secs / 60);
  const seconds = secs % 60;
  return `${symbol} ${minutes}:${String(seconds).padStart(2, '0')}`;
}

/** The number a minutes field stands for; an emptied field counts as 0. */
function minutesOf(text: string): number {
  return text.trim() === '' ? 0 : Number(text);
}

export function PomodoroSection() {
  const keys = useOfferedKeys('pomodoro_timer');
  const transport = useTransport();
  const alive = useAlive();
  const hotkey = useHotkey('pomodoro_get_hotkey', 'pomodoro_set_hotkey', false);
  const [focus, setFocus] = useState('25');
  const [pause, setPause] = useState('5');
  const [status, setStatus] = useState<PomodoroStatus>({ running: false, kind: null, remaining_secs: 0 });
  const [stats, setStats] = useState<PomodoroStats>({ today: 0, week: 0 });

  const reload = (): void => {
    const keep =
      <T,>(set: (v: T) => void) =>
      (v: T): void => {
        if (alive.current) set(v);
      };
    transport.invoke<PomodoroSettings>('pomodoro_get_settings').then(
      keep((s: PomodoroSettings) => {
        setFocus(String(s.focus_minutes));
        setPause(String(s.break_minutes));
      }),
      logError('pomodoro_get_settings'),
    );
    transport.invoke<PomodoroStatus>('pomodoro_status').then(keep(setStatus), logError('pomodoro_status'));
    transport.invoke<PomodoroStats>('pomodoro_stats').then(keep(setStats), logError('pomodoro_stats'));
    transport
      .invoke<HotkeySpec>('pomodoro_get_hotkey')
      .then(keep(hotkey.setSpec), logError('pomodoro_get_hotkey'));
  };

  usePoll(reload, POMODORO_POLL_MS);

  const saveSettings = (focusText: string, pauseText: string): void => {
    transport
      .invoke('pomodoro_set_settings', {
        focusMinutes: minutesOf(focusText),
        breakMinutes: minutesOf(pauseText),
      })
      .catch(logError('pomodoro_set_settings'));
  };

  const run = async (cmd: string, args?: Record<string, unknown>): Promise<void> => {
    await transport.invoke(cmd, args).catch(logError(cmd));
    if (alive.current) reload();
  };

  return (
    <div class="module-section">
      <div class="pomodoro-lengths text-sm">
        <label>
          Focus{' '}
          <input
            type="number"
            class="field w-16"
            name="focus"
            value={focus}
            onInput={(e) => {
              const text = e.currentTarget.value;
              setFocus(text);
              saveSettings(text, pause);
            }}
          />{' '}
          min
        </label>
        <label>
          Pausa{' '}
          <input
            type="number"
            class="field w-16"
            name="break"
            value={pause}
            onInput={(e) => {
              const text = e.currentTarget.value;
              setPause(text);
              saveSettings(focus, text);
            }}
          />{' '}
          min
        </label>
      </div>
      <div class="pomodoro-controls">
        {status.running ? (
          <>
            <span class="text-accent font-semibold pomodoro-remaining">
              {formatRemaining(status.kind, status.remaining_secs)}
            </span>
            <button type="button" class="btn" onClick={() => void run('pomodoro_stop')}>
              Ferma
            </button>
          </>
        ) : (
          <>
            <button
              type="button"
              class="btn-accent"
              onClick={() => void run('pomodoro_start', { kindStr: 'focus' })}
            >
              Avvia focus
            </button>
            <button type="button" class="btn" onClick={() => void run('pomodoro_start', { kindStr: 'break' })}>
              Avvia pausa
            </button>
          </>
        )}
      </div>
      <p class="text-xs text-muted pomodoro-stats">
        {`Sessioni completate — oggi: ${stats.today}, ultimi 7 giorni: ${stats.week}`}
      </p>
      {hotkey.spec && (
        <Subsection title="Hotkey avvia/ferma focus">
          <HotkeyEditor
            spec={hotkey.spec}
            keys={keys}
            onChange={(s) => void hotkey.change(s)}
          />
          <HotkeyStateNote />
        </Subsection>
      )}
    </div>
  );
}
