import type { DesktopCapability } from '../../types';
import { useDesktopCapabilities } from './desktopCapabilities';

const STATUS_TEXT: Record<DesktopCapability['status'], string> = {
  works: 'Funziona',
  needs_action: 'Serve un tuo passo',
  not_possible: 'Non possibile qui',
};

/** What works on this desktop, capability by capability, with the step to take where one is needed. */
export function DesktopSection() {
  const rows = useDesktopCapabilities();

  return (
    <section class="settings-block" aria-label="Desktop">
      <h2>Desktop</h2>
      <div class="list">
        {rows?.map((row) => (
          <div class="capability" key={row.id} data-capability={row.id} data-status={row.status}>
            <div class="row text-sm">
              <span>{row.name}</span>
              <span class={`capability-status status-${row.status}`}>{STATUS_TEXT[row.status] ?? row.status}</span>
            </div>
            <p class="text-xs text-muted capability-detail">{row.detail}</p>
            {row.lines.length > 0 && <pre class="capability-lines text-xs">{row.lines.join('\n')}</pre>}
          </div>
        ))}
      </div>
    </section>
  );
}
