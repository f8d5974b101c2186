import { useEffect, useRef, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { HotkeySpec } from '../../types';
import { HotkeyEditor } from '../../widgets/HotkeyEditor';
import { Toggle } from '../../widgets/Toggle';
import { useAlive } from '../../widgets/usePoll';
import { useOfferedKeys } from '../settings/moduleDetails';
import { Subsection } from '../settings/Subsection';
import { useHotkey } from '../settings/useHotkey';
import { HotkeyStateNote } from '../settings/hotkeyStates';

/** Delay before reading back what the core actually bound after a change. */
export const READ_BACK_DELAY_MS = 150;

export function LauncherSection() {
  const keys = useOfferedKeys('launcher');
  const transport = useTransport();
  const alive = useAlive();
  const hotkey = useHotkey('launcher_get_hotkey', 'launcher_set_hotkey');
  const [label, setLabel] = useState<string | null>(null);
  const [rankByUse, setRankByUse] = useState<boolean | null>(null);
  const readBack = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const loadLabel = (): void => {
    transport.invoke<string>('launcher_get_hotkey_label').then((l) => {
      if (alive.current) setLabel(l);
    }, logError('launcher_get_hotkey_label'));
  };

  useEffect(() => {
    loadLabel();
    transport.invoke<boolean>('launcher_get_rank_by_use').then((on) => {
      if (alive.current) setRankByUse(on);
    }, logError('launcher_get_rank_by_use'));
    return () => clearTimeout(readBack.current);
  }, []);

  const change = async (next: HotkeySpec): Promise<void> => {
    if (!(await hotkey.change(next)) || !alive.current) return;
    clearTimeout(readBack.current);
    readBack.current = setTimeout(() => {
      loadLabel();
      transport.invoke<HotkeySpec>('launcher_get_hotkey').then((s) => {
        if (alive.current) hotkey.setSpec(s);
      }, logError('launcher_get_hotkey'));
    }, READ_BACK_DELAY_MS);
  };

  const flipRankByUse = async (): Promise<void> => {
    const next = !rankByUse;
    try {
      await transport.invoke('launcher_set_rank_by_use', { value: next });
      if (alive.current) setRankByUse(next);
    } catch (err) {
      logError('launcher_set_rank_by_use')(err);
    }
  };

  if (!hotkey.spec) return null;
  return (
    <div class="module-section">
      <Subsection title="Hotkey di attivazione">
        <p class="text-sm launcher-active">
          {'Attiva: '}
          <span class="font-medium">{label ? label : '—'}</span>{' '}
          <span class="text-muted">(se Cmd+Space è occupato da Spotlight, viene usato Option+Space)</span>
        </p>
        <HotkeyEditor spec={hotkey.spec} keys={keys} onChange={(s) => void change(s)} />
        <HotkeyStateNote />
      </Subsection>
      {rankByUse !== null && (
        <Subsection title="Ordine dei risultati">
          <div class="row text-sm launcher-rank-by-use">
            <span>
              Prima ciò che apri più spesso
              <span class="text-muted"> (spegnendo, il launcher dimentica gli usi registrati)</span>
            </span>
            <Toggle
              on={rankByUse}
              onClick={() => void flipRankByUse()}
              label="Ordina i risultati anche per uso"
            />
          </div>
        </Subsection>
      )}
      <Subsection title="Indice locale">
        <div>
          <button
            type="button"
            class="btn"
            onClick={() => {
              transport.invoke('launcher_reindex').catch(logError('launcher_reindex'));
            }}
          >
            Reindicizza app e file
          </button>
        </div>
      </Subsection>
    </div>
  );
}
