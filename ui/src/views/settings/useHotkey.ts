import { useEffect, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { HotkeySpec } from '../../types';
import { useAlive } from '../../widgets/usePoll';

export interface HotkeySetting {
  /** The combination shown; null until it has been read. */
  spec: HotkeySpec | null;
  /** Shows `next` at once and sends it; resolves true when the core accepted it. */
  change: (next: HotkeySpec) => Promise<boolean>;
  /** Replaces the shown combination without sending it (read-backs). */
  setSpec: (spec: HotkeySpec) => void;
}

/**
 * A module hotkey written with `setCmd` (argument `spec`) and read with `getCmd` at mount, unless
 * the section reads it itself (`readAtMount` false).
 */
export function useHotkey(getCmd: string, setCmd: string, readAtMount = true): HotkeySetting {
  const transport = useTransport();
  const alive = useAlive();
  const [spec, setSpec] = useState<HotkeySpec | null>(null);

  useEffect(() => {
    if (!readAtMount) return;
    transport.invoke<HotkeySpec>(getCmd).then((s) => {
      if (alive.current) setSpec(s);
    }, logError(getCmd));
  }, [getCmd]);

  const change = async (next: HotkeySpec): Promise<boolean> => {
    setSpec(next);
    try {
      await transport.invoke(setCmd, { spec: next });
      return true;
    } catch (err) {
      // The editor keeps showing the chosen combination even when the core refused it.
      logError(setCmd)(err);
      return false;
    }
  };

  return { spec, change, setSpec };
}
