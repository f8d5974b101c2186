/** The characters the expander can see being typed: the unshifted keys of the US layout. */
const TYPABLE = /^[a-z0-9 =\-[\]';\\,./]*$/;
const MAX_TRIGGER = 32;

/**
 * Why a trigger can never fire, or null when it can: the expander only sees the last 32
 * characters typed, lower case and unshifted, and never the right bracket key.
 */
export function triggerProblem(trigger: string): string | null {
  if ([...trigger].length > MAX_TRIGGER) return 'Questo trigger non scatterà mai: supera i 32 caratteri.';
  if (!TYPABLE.test(trigger) || trigger.includes(']')) {
    return 'Questo trigger non scatterà mai: usa solo lettere minuscole senza accenti, cifre, spazio e = - [ \' ; \\ , / .';
  }
  return null;
}
