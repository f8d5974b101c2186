import type { ModuleInfo } from '../../types';
import { Toggle } from '../../widgets/Toggle';
import { ModuleHotkeyMark, SectionModuleContext } from './hotkeyStates';
import { MODULE_SECTIONS } from './moduleSections';
import { moduleName } from './names';

interface Props {
  module: ModuleInfo;
  expanded: boolean;
  onToggleExpanded: () => void;
  onSwitch: () => void;
}

export function ModuleCard({ module, expanded, onToggleExpanded, onSwitch }: Props) {
  const name = moduleName(module.id);
  const Section = MODULE_SECTIONS[module.id];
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
