import { useEffect, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { DesktopCapability } from '../../types';
import { useAlive } from '../../widgets/usePoll';

/** What works on this desktop, capability by capability, kept current as the desktop changes. */
export function useDesktopCapabilities(): DesktopCapability[] | null {
  const transport = useTransport();
  const alive = useAlive();
  const [rows, setRows] = useState<DesktopCapability[] | null>(null);

  useEffect(() => {
    let changed = false;
    const stop = transport.listen<DesktopCapability[]>('desktop://capabilities', (list) => {
      changed = true;
      if (Array.isArray(list)) setRows(list);
    });
    transport.invoke<DesktopCapability[]>('get_desktop_capabilities').then((list) => {
      if (alive.current && !changed && Array.isArray(list)) setRows(list);
    }, logError('get_desktop_capabilities'));
    return stop;
  }, []);

  return rows;
}
