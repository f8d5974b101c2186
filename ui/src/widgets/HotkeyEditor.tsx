import { useContext } from 'preact/hooks';
import type { HotkeySpec } from '../types';
import { SectionTitle } from './sectionTitle';

type Modifier = 'ctrl' | 'alt' | 'shift' | 'meta';
const MODIFIERS: readonly Modifier[] = ['ctrl', 'alt', 'shift', 'meta'];

interface Props {
  spec: HotkeySpec;
  keys: readonly string[];
  /** Receives the new record built from `spec` with the one changed field. */
  onChange: (spec: HotkeySpec) => void;
  /** What the hotkey does, read before its boxes and key list; else the title it sits under. */
  label?: string;
}

/**
 * Four modifier check boxes and a list of the keys offered for this hotkey. Keys are chosen, never
 * recorded. A stored key that is not among those offered is listed too, so the editor never shows
 * a combination other than the one in force.
 */
export function HotkeyEditor({ spec, keys, onChange, label }: Props) {
  const title = useContext(SectionTitle);
  const name = label ?? title;
  const options = keys.includes(spec.key) ? keys : [spec.key, ...keys];
  return (
    <div class="hotkey-editor" role="group" aria-label={name ?? 'Hotkey'}>
      {MODIFIERS.map((mod) => (
        <label key={mod} class="hotkey-mod text-sm">
          <input
            type="checkbox"
            name={mod}
            checked={spec[mod]}
            onChange={(e) => onChange({ ...spec, [mod]: e.currentTarget.checked })}
          />
          {mod}
        </label>
      ))}
      <select
        class="field"
        aria-label="Tasto"
        value={spec.key}
        onChange={(e) => onChange({ ...spec, key: e.currentTarget.value })}
      >
        {options.map((k) => (
          <option key={k} value={k}>
            {k}
          </option>
        ))}
      </select>
    </div>
  );
}
