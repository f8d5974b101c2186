import { useEffect, useRef } from 'preact/hooks';

/** Runs `load` at mount and then every `intervalMs` until the component goes away. */
export function usePoll(load: () => void, intervalMs: number): void {
  const latest = useRef(load);
  latest.current = load;
  useEffect(() => {
    latest.current();
    const timer = setInterval(() => latest.current(), intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs]);
}

/** A flag that turns false when the component unmounts, so late answers are dropped. */
export function useAlive(): { current: boolean } {
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);
  return alive;
}
