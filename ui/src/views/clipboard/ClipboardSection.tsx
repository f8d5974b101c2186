import { useEffect, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import { HotkeyEditor } from '../../widgets/HotkeyEditor';
import { useAlive } from '../../widgets/usePoll';
import { useOfferedKeys } from '../settings/moduleDetails';
import { Subsection } from '../settings/Subsection';
import { useHotkey } from '../settings/useHotkey';
import { HotkeyStateNote } from '../settings/hotkeyStates';

export function ClipboardSection() {
  const keys = useOfferedKeys('clipboard_manager');
  const transport = useTransport();
  const alive = useAlive();
  const hotkey = useHotkey('clipboard_get_hotkey', 'clipboard_set_hotkey');
  const [maxItems, setMaxItems] = useState<string | null>(null);

  useEffect(() => {
    transport.invoke<number>('clipboard_get_max_items').then((n) => {
      if (alive.current) setMaxItems(String(n));
    }, logError('clipboard_get_max_items'));
  }, []);

  // The limit is sent when the value is committed (Enter, leaving the field, the arrows), not on
  // every keystroke: the core trims the history to the new limit at once, so the passing "5" of
  // a typed "500" would throw away all but the newest unpinned entries.
  const commit = (text: string): void => {
    const value = Number(text);
    if (text.trim() === '' || !Number.isSafeInteger(value)) return;
    transport.invoke('clipboard_set_max_items', { value }).catch(logError('clipboard_set_max_items'));
  };

  if (!hotkey.spec || maxItems === null) return null;
  return (
    <div class="module-section">
      <Subsection title="Hotkey di apertura storico">
        <HotkeyEditor
          spec={hotkey.spec}
          keys={keys}
          onChange={(s) => void hotkey.change(s)}
        />
        <HotkeyStateNote />
      </Subsection>
      <Subsection title="Limite storico (elementi non fissati)">
        <div>
          <input
            type="number"
            class="field w-28"
            aria-label="Limite storico (elementi non fissati)"
            min={10}
            max={5000}
            value={maxItems}
            onInput={(e) => setMaxItems(e.currentTarget.value)}
            onChange={(e) => commit(e.currentTarget.value)}
          />
        </div>
      </Subsection>
    </div>
  );
}
