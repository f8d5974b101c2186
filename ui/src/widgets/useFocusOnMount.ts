import type { RefObject } from 'preact';
import { useLayoutEffect } from 'preact/hooks';

/**
 * Gives `field` the keyboard focus while the view is first drawn. A panel's window is shown as
 * soon as its page has drawn once; an ordinary effect runs after the next paint, which a hidden
 * page puts off, and keys typed before it would reach no field.
 */
export function useFocusOnMount(field: RefObject<HTMLElement>): void {
  useLayoutEffect(() => {
    field.current?.focus();
  }, []);
}
