/**
 * What the expander sees being typed: every character the keyboard types in the layout in use
 * (capitals, accented letters, symbols reached with Shift or AltGr, a dead key's letter), each
 * key that edits or leaves the text (Backspace, Return, Tab, arrows, shortcuts) as no
 * character, and only the last 32 characters.
 */
const MAX_TRIGGER = 32;
// Line breaks, tabs and the other control characters: keys that leave the typed text.
const UNTYPABLE = /[\p{Cc}]/u;

export const TRIGGER_RULE = 'Qualsiasi carattere digitabile con la tastiera in uso, lettere accentate comprese, fino a 32.';

/** Why a trigger can never fire, or null when it can. */
export function triggerProblem(trigger: string): string | null {
  if ([...trigger].length > MAX_TRIGGER) return 'Questo trigger non scatterà mai: supera i 32 caratteri.';
  if (UNTYPABLE.test(trigger)) {
    return 'Questo trigger non scatterà mai: a capo e tabulazione non si digitano in un trigger. Vale ogni altro carattere della tastiera, maiuscole e lettere accentate comprese.';
  }
  return null;
}
