import { useEffect, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { ShelfItem } from '../../types';
import { PanelFrame } from '../../widgets/PanelFrame';
import { useAlive } from '../../widgets/usePoll';
import '../../styles/panels-small.css';

/** The last part of a path after its final "/". */
export function fileName(path: string): string {
  return path.slice(path.lastIndexOf('/') + 1);
}

export function ShelfView() {
  const transport = useTransport();
  const alive = useAlive();
  const [items, setItems] = useState<ShelfItem[]>([]);

  const reload = (): void => {
    transport.invoke<ShelfItem[]>('shelf_list').then((list) => {
      if (alive.current) setItems(list);
    }, logError('shelf_list'));
  };
  const thenReload = async (cmd: string, args?: Record<string, unknown>): Promise<void> => {
    await transport.invoke(cmd, args).catch(logError(cmd));
    if (alive.current) reload();
  };
  const hide = (): void => {
    transport.invoke('shelf_hide').catch(logError('shelf_hide'));
  };

  useEffect(() => {
    reload();
    const offOpened = transport.listen('shelf://opened', reload);
    const offDrop = transport.onDrop((paths) => void thenReload('shelf_add_files', { paths }));
    const onKey = (e: KeyboardEvent): void => {
      if (e.key === 'Escape') hide();
    };
    window.addEventListener('keydown', onKey);
    return () => {
      offOpened();
      offDrop();
      window.removeEventListener('keydown', onKey);
    };
  }, []);

  return (
    <main class="panel-view" data-view="shelf">
      <PanelFrame>
        <div class="panel-header">
          <span class="text-sm text-muted">Shelf — trascina qui i file</span>
          <span class="panel-header-actions">
            <button type="button" class="link-button text-xs text-danger" onClick={() => void thenReload('shelf_clear')}>
              Svuota
            </button>
            <button type="button" class="link-button text-xs text-muted" aria-label="Chiudi" onClick={hide}>
              ✕
            </button>
          </span>
        </div>
        <div class="panel-list">
          {items.length === 0 ? (
            <p class="panel-empty text-muted">Vuota.</p>
          ) : (
            items.map((item) => {
              const path = item.file_path;
              const name = path !== null ? fileName(path) : (item.content ?? '');
              const tooltip = path ?? item.content ?? undefined;
              return (
                <div key={item.id} class="shelf-entry text-sm" data-id={item.id}>
                  <span
                    class="shelf-entry-name ellipsis"
                    title={tooltip}
                    onClick={() => {
                      if (path !== null) transport.invoke('shelf_reveal', { path }).catch(logError('shelf_reveal'));
                    }}
                  >
                    {(item.kind === 'file' ? '📄 ' : '📝 ') + name}
                  </span>
                  <button
                    type="button"
                    class="link-button text-xs text-danger shelf-remove"
                    onClick={() => void thenReload('shelf_remove', { id: item.id })}
                  >
                    ✕
                  </button>
                </div>
              );
            })
          )}
        </div>
      </PanelFrame>
    </main>
  );
}
