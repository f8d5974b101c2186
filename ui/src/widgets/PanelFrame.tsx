import type { ComponentChildren } from 'preact';

/** The panels' window content: 1rem around one rounded surface that clips what it holds. */
export function PanelFrame({ children }: { children?: ComponentChildren }) {
  return (
    <div class="panel-frame">
      <div class="surface">{children}</div>
    </div>
  );
}
