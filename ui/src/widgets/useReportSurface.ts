import type { RefObject } from 'preact';
import { useLayoutEffect } from 'preact/hooks';
import { useTransport } from '../context';

/**
 * Tells the shell where the panel's rounded surface (`ref`) lies in the window whenever it moves
 * or changes size, so the rest of the transparent window is neither drawn nor clickable.
 */
export function useReportSurface(ref: RefObject<HTMLElement>): void {
  const transport = useTransport();
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return undefined;
    let last = '';
    const report = (): void => {
      const r = el.getBoundingClientRect();
      const next = {
        x: Math.round(r.left),
        y: Math.round(r.top),
        width: Math.round(r.width),
        height: Math.round(r.height),
        radius: Math.round(parseFloat(getComputedStyle(el).borderTopLeftRadius) || 0),
      };
      const text = JSON.stringify(next);
      if (text === last) return;
      last = text;
      transport.reportSurface(next);
    };
    report();
    if (typeof ResizeObserver === 'undefined') return undefined;
    const observer = new ResizeObserver(report);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);
}
