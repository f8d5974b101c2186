import { useEffect, useMemo } from 'preact/hooks';

export const SEARCH_DELAY_MS = 60;

export interface Debounced<A extends unknown[]> {
  (...args: A): void;
  /** Drops the pending call, if any. */
  cancel(): void;
}

/** Calls `fn` `delay` ms after the last call; each newer call cancels the pending one. */
export function debounce<A extends unknown[]>(fn: (...args: A) => void, delay: number): Debounced<A> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const debounced = (...args: A): void => {
    if (timer !== undefined) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = undefined;
      fn(...args);
    }, delay);
  };
  debounced.cancel = (): void => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };
  return debounced;
}

/**
 * Search helper of the launcher, clipboard and emoji views: `run(query)` sends `search(query)`
 * 60 ms after the last change; a pending search is dropped when the view goes away.
 */
export function useDebouncedSearch(search: (query: string) => void): Debounced<[string]> {
  // The latest `search` is read through the ref-like holder so a re-render never resets the delay.
  const holder = useMemo(() => ({ search }), []);
  holder.search = search;
  const run = useMemo(() => debounce((q: string) => holder.search(q), SEARCH_DELAY_MS), [holder]);
  useEffect(() => () => run.cancel(), [run]);
  return run;
}
