import type { RefObject } from 'preact';
import { useEffect, useLayoutEffect, useRef } from 'preact/hooks';
import { useTransport } from '../context';
import { logError } from '../ignore';
import { useAlive } from './usePoll';

export interface PanelOptions {
  /**
   * The panel's window label. With it, the view listens to "<label>://opened" and Escape
   * anywhere in the window sends "<label>_hide"; without it (the scratchpad) neither happens.
   */
  label?: string;
  /** Sends "<label>_hide" when the window loses the keyboard focus. */
  hideOnFocusLoss?: boolean;
  /** Resets the view when the panel is shown again; runs before `focus` is focused. */
  onOpened?: () => void;
  /** What has the keyboard focus when the view is first drawn and every time it is shown. */
  focus?: RefObject<HTMLElement>;
}

export interface Panel {
  /** False once the view is gone: late answers are dropped. */
  alive: { current: boolean };
  /** Asks the core to hide the panel. */
  hide(): void;
}

/** The wiring every panel view shares: shown event, Escape, focus loss, focus on show. */
export function usePanel({ label, hideOnFocusLoss = false, onOpened, focus }: PanelOptions): Panel {
  const transport = useTransport();
  const alive = useAlive();
  const opened = useRef(onOpened);
  opened.current = onOpened;
  const hide = (): void => {
    if (label) transport.invoke(`${label}_hide`).catch(logError(`${label}_hide`));
  };

  // The window is mapped as soon as the page has drawn once; an ordinary effect runs after the
  // next paint, which a hidden page puts off, and keys typed before it would reach nothing.
  useLayoutEffect(() => {
    focus?.current?.focus();
  }, []);

  useEffect(() => {
    if (!label) return undefined;
    const offOpened = transport.listen(`${label}://opened`, () => {
      opened.current?.();
      focus?.current?.focus();
    });
    const offFocus = hideOnFocusLoss
      ? transport.onFocusChange((focused) => {
          if (!focused) hide();
        })
      : () => {};
    const onKey = (e: KeyboardEvent): void => {
      if (e.key === 'Escape') {
        e.preventDefault();
        hide();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => {
      offOpened();
      offFocus();
      window.removeEventListener('keydown', onKey);
    };
  }, [transport]);

  return { alive, hide };
}
