import { useEffect, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { ModuleInfo, PermissionStatus } from '../../types';
import { useAlive } from '../../widgets/usePoll';
import { DesktopNotices } from './DesktopNotices';
import { DesktopSection } from './DesktopSection';
import { LoginSection } from './LoginSection';
import { ModulesSection } from './ModulesSection';
import { PermissionsSection } from './PermissionsSection';

export function SettingsView() {
  const transport = useTransport();
  const alive = useAlive();
  const [modules, setModules] = useState<ModuleInfo[] | null>(null);
  const [permissions, setPermissions] = useState<PermissionStatus[] | null>(null);
  const [loginEnabled, setLoginEnabled] = useState(false);

  const readLoginItem = async (): Promise<void> => {
    try {
      const on = await transport.loginItem.isEnabled();
      if (alive.current) setLoginEnabled(on);
    } catch (err) {
      logError('login_item.is_enabled')(err);
    }
  };

  useEffect(() => {
    let changed = false;
    const stop = transport.listen<ModuleInfo[]>('modules://changed', (list) => {
      changed = true;
      if (Array.isArray(list)) setModules(list);
    });
    transport.invoke<ModuleInfo[]>('list_modules').then((list) => {
      // An event that arrived meanwhile carries a newer list than this answer.
      if (alive.current && !changed) setModules(list);
    }, logError('list_modules'));
    transport.invoke<PermissionStatus[]>('get_permission_status').then((list) => {
      if (alive.current) setPermissions(list);
    }, logError('get_permission_status'));
    void readLoginItem();
    return stop;
  }, []);

  return (
    <div class="settings">
      <DesktopNotices />
      <header class="settings-block settings-header">
        <h1 class="text-lg font-semibold">brumeta</h1>
        <p class="text-sm text-muted">Impostazioni</p>
      </header>
      <ModulesSection modules={modules} />
      <PermissionsSection permissions={permissions} />
      <DesktopSection />
      <LoginSection enabled={loginEnabled} reload={readLoginItem} />
    </div>
  );
}
