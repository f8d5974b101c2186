import { createContext } from 'preact';
import { useContext, useEffect, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { HotkeyState } from '../../types';
import { useAlive } from '../../widgets/usePoll';

/** Shown when the facility gave no reason of its own. */
export const TAKEN_TEXT = "in uso da un'altra applicazione";

/** Every hotkey the modules tried to register, as the core last announced it. */
export const HotkeyStatesContext = createContext<HotkeyState[]>([]);
/** The module whose section is being drawn. */
export const SectionModuleContext = createContext<string>('');

/** Reads the list at mount and replaces it with every "hotkeys://changed" payload. */
export function useHotkeyStates(): HotkeyState[] {
  const transport = useTransport();
  const alive = useAlive();
  const [states, setStates] = useState<HotkeyState[]>([]);
  useEffect(() => {
    let changed = false;
    const stop = transport.listen<HotkeyState[]>('hotkeys://changed', (list) => {
      changed = true;
      if (Array.isArray(list)) setStates(list);
    });
    transport.invoke<HotkeyState[]>('list_hotkey_states').then((list) => {
      // An event that arrived meanwhile carries a newer list than this answer.
      if (alive.current && !changed && Array.isArray(list)) setStates(list);
    }, logError('list_hotkey_states'));
    return stop;
  }, []);
  return states;
}

function inactive(states: HotkeyState[], module: string): HotkeyState[] {
  return states.filter((s) => s.module === module && !s.active);
}

/** Beside a hotkey editor: nothing while the hotkey is in force, else why it is not. */
export function HotkeyStateNote({ action = null }: { action?: string | null }) {
  const module = useContext(SectionModuleContext);
  const state = inactive(useContext(HotkeyStatesContext), module).find((s) => s.action === action);
  if (!state) return null;
  return (
    <p class="text-xs text-danger hotkey-state" role="status">
      {state.reason ?? TAKEN_TEXT}
    </p>
  );
}

/** In the module list: how many of the module's hotkeys are not in force, when any. */
export function ModuleHotkeyMark({ module }: { module: string }) {
  const count = inactive(useContext(HotkeyStatesContext), module).length;
  if (count === 0) return null;
  return (
    <span class="text-xs text-danger module-hotkey-off">
      {count === 1 ? 'hotkey non attiva' : `${count} hotkey non attive`}
    </span>
  );
}
