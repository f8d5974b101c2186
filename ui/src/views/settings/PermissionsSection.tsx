import type { PermissionStatus } from '../../types';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import { permissionName } from './names';

export function PermissionsSection({ permissions }: { permissions: PermissionStatus[] | null }) {
  const transport = useTransport();
  return (
    <section class="settings-block" aria-label="Permessi macOS">
      <h2>Permessi macOS</h2>
      <div class="list">
        {permissions?.map((p) => (
          <div class="row text-sm" key={p.kind} data-kind={p.kind}>
            <span>{permissionName(p.kind)}</span>
            {p.granted ? (
              <span class="permission-granted">Concesso</span>
            ) : (
              <span class="row-actions">
                <span class="permission-missing">Non concesso</span>
                <button
                  type="button"
                  class="btn text-xs"
                  onClick={() => {
                    transport
                      .invoke('open_permission_settings', { kind: p.kind })
                      .catch(logError('open_permission_settings'));
                  }}
                >
                  Apri impostazioni
                </button>
              </span>
            )}
          </div>
        ))}
      </div>
    </section>
  );
}
