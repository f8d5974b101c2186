import type { HotkeySpec } from '../types';

type Modifier = 'ctrl' | 'alt' | 'shift' | 'meta';
const MODIFIERS: readonly Modifier[] = ['ctrl', 'alt', 'shift', 'meta'];

interface Props {
  spec: HotkeySpec;
  keys: readonly string[];
  /** Receives the new record built from `spec` with the one changed field. */
  onChange: (spec: HotkeySpec) => void;
}

/**
 * Four modifier check boxes and a list of the keys offered for this hotkey. Keys are chosen, never
 * recorded. A stored key that is not among those offered is listed too, so the editor never shows
 * a combination other than the one in force.
 */
export function HotkeyEditor({ spec, keys, onChange }: Props) {
  const options = keys.includes(spec.key) ? keys : [spec.key, ...keys];
  return (
    <div class="hotkey-editor">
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
