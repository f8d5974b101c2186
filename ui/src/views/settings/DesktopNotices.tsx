import { useEffect, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import { useAlive } from '../../widgets/usePoll';

/** What this desktop lacks (no tray for the icon), one line each, on top. */
export function DesktopNotices() {
  const transport = useTransport();
  const alive = useAlive();
  const [lines, setLines] = useState<string[]>([]);

  useEffect(() => {
    let changed = false;
    const stop = transport.listen<string[]>('desktop://notices', (list) => {
      changed = true;
      if (Array.isArray(list)) setLines(list);
    });
    transport.invoke<string[]>('get_desktop_notices').then((list) => {
      if (alive.current && !changed && Array.isArray(list)) setLines(list);
    }, logError('get_desktop_notices'));
    return stop;
  }, []);

  if (lines.length === 0) return null;
  return (
    <div class="settings-block desktop-notices" role="status">
      {lines.map((line) => (
        <p key={line} class="text-sm desktop-notice">
          {line}
        </p>
      ))}
    </div>
  );
}
