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

/** What the editor says where the desktop, not brumeta, decides the key. */
export function assignedKeyText(trigger: string | null | undefined): string {
  return trigger
    ? `Il tasto lo assegna il desktop: ora è ${trigger}. La combinazione scelta qui gli viene proposta; per cambiarla usa le impostazioni delle scorciatoie del desktop.`
    : 'Il tasto lo assegna il desktop, che non ne ha ancora assegnato uno: conferma le scorciatoie di brumeta nelle sue impostazioni.';
}

/**
 * Beside a hotkey editor: why the hotkey is not in force; where the desktop assigns the keys,
 * the key it reports; nothing while a grabbed combination is in force.
 */
export function HotkeyStateNote({ action = null }: { action?: string | null }) {
  const module = useContext(SectionModuleContext);
  const state = useContext(HotkeyStatesContext).find((s) => s.module === module && s.action === action);
  if (!state) return null;
  if (state.active) {
    if (!state.desktop_assigns) return null;
    return (
      <p class="text-xs hotkey-state hotkey-assigned" role="status">
        {assignedKeyText(state.trigger)}
      </p>
    );
  }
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
