import type { FunctionComponent } from 'preact';
import { HotkeyEditor } from '../../widgets/HotkeyEditor';
import { useOfferedKeys } from './moduleDetails';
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

/** The section of a module whose only setting is its hotkey, read and written with `<prefix>_…`. */
export function hotkeyOnlySection(moduleId: string, heading: string, prefix: string): FunctionComponent {
  return function Section() {
    const keys = useOfferedKeys(moduleId);
    return (
      <HotkeyOnlySection heading={heading} getCmd={`${prefix}_get_hotkey`} setCmd={`${prefix}_set_hotkey`} keys={keys} />
    );
  };
}
