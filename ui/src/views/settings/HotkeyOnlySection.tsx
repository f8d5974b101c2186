import { HotkeyEditor } from '../../widgets/HotkeyEditor';
import { HotkeyStateNote } from './hotkeyStates';
import { Subsection } from './Subsection';
import { useHotkey } from './useHotkey';

interface Props {
  heading: string;
  getCmd: string;
  setCmd: string;
  keys: readonly string[];
}

/** Sections of the panel modules whose only setting is their hotkey. */
export function HotkeyOnlySection({ heading, getCmd, setCmd, keys }: Props) {
  const hotkey = useHotkey(getCmd, setCmd);
  if (!hotkey.spec) return null;
  return (
    <div class="module-section">
      <Subsection title={heading}>
        <HotkeyEditor spec={hotkey.spec} keys={keys} onChange={(s) => void hotkey.change(s)} />
        <HotkeyStateNote />
      </Subsection>
    </div>
  );
}
