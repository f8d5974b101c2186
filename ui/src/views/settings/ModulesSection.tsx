import { useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { ModuleInfo } from '../../types';
import { ModuleCard } from './ModuleCard';

/**
 * The module cards. The list is owned by the parent and replaced only by "modules://changed":
 * a switch click asks the core and waits for the event, so a refused change shows nothing.
 */
export function ModulesSection({ modules }: { modules: ModuleInfo[] | null }) {
  const transport = useTransport();
  // Kept while the module is switched off, so the section comes back when it is switched on
  // again, unless another module was expanded meanwhile.
  const [expanded, setExpanded] = useState<string | null>(null);

  return (
    <section class="settings-block" aria-label="Moduli">
      <h2>Moduli</h2>
      <div class="module-list">
        {modules?.map((m) => (
          <ModuleCard
            key={m.id}
            module={m}
            expanded={expanded === m.id}
            onToggleExpanded={() => setExpanded((cur) => (cur === m.id ? null : m.id))}
            onSwitch={() => {
              transport
                .invoke('set_module_enabled', { moduleId: m.id, enabled: !m.enabled })
                .catch(logError('set_module_enabled'));
            }}
          />
        ))}
      </div>
    </section>
  );
}
