import type { ComponentChildren } from 'preact';
import { useRef } from 'preact/hooks';
import { useReportSurface } from './useReportSurface';

/** The panels' window content: 1rem around one rounded surface that clips what it holds. */
export function PanelFrame({ children }: { children?: ComponentChildren }) {
  const surface = useRef<HTMLDivElement>(null);
  useReportSurface(surface);
  return (
    <div class="panel-frame">
      <div class="surface" ref={surface}>
        {children}
      </div>
    </div>
  );
}
