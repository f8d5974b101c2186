import type { ModuleInfo } from '../../types';
import { Toggle } from '../../widgets/Toggle';
import { moduleView } from '../modules';
import { ModuleHotkeyMark, SectionModuleContext } from './hotkeyStates';
import { useModuleName } from './moduleDetails';

interface Props {
  module: ModuleInfo;
  expanded: boolean;
  onToggleExpanded: () => void;
  onSwitch: () => void;
}

export function ModuleCard({ module, expanded, onToggleExpanded, onSwitch }: Props) {
  const name = useModuleName(module.id);
  const Section = moduleView(module.id)?.section;
  const open = module.enabled && expanded;
  return (
    <div class="surface-2 module-card" data-module={module.id}>
      <div class="row">
        <button
          type="button"
          class="module-name text-sm font-medium"
          disabled={!module.enabled}
          aria-expanded={module.enabled ? (open ? 'true' : 'false') : undefined}
          onClick={onToggleExpanded}
        >
          {name}
          {module.enabled && <span class="text-muted module-arrow">{open ? '▾' : '▸'}</span>}
        </button>
        {module.enabled && <ModuleHotkeyMark module={module.id} />}
        <Toggle on={module.enabled} onClick={onSwitch} label={name} />
      </div>
      {open && Section && (
        <div class="module-body">
          <SectionModuleContext.Provider value={module.id}>
            <Section />
          </SectionModuleContext.Provider>
        </div>
      )}
    </div>
  );
}
