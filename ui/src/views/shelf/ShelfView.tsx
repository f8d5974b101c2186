import { useEffect, useLayoutEffect, useRef } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { ShelfItem } from './types';
import { PanelFrame } from '../../widgets/PanelFrame';
import { usePanel } from '../../widgets/usePanel';
import { rowStep, useScrolledIntoView, useSelectableList } from '../../widgets/useSelectableList';
import '../../styles/panels-small.css';
import './shelf.css';

/** The last part of a path after its final "/". */
export function fileName(path: string): string {
  return path.slice(path.lastIndexOf('/') + 1);
}

const EMPTY_ID = 'shelf-empty';
const cellId = (item: ShelfItem): string => `shelf-entry-${item.id}`;

/**
 * The shelf: files dropped on the window and texts parked by others. The list has the keyboard
 * focus whenever the panel is shown: the arrows move the selection, Enter reveals a file, Delete
 * or Backspace removes the entry.
 */
export function ShelfView() {
  const transport = useTransport();
  const grid = useRef<HTMLDivElement>(null);

  const reveal = (item: ShelfItem): void => {
    const path = item.file_path;
    if (path !== null) transport.invoke('shelf_reveal', { path }).catch(logError('shelf_reveal'));
  };
  const list = useSelectableList<ShelfItem>(rowStep, reveal);

  const reload = (start = 0): void => {
    const ticket = list.request();
    transport.invoke<ShelfItem[]>('shelf_list').then(
      (items) => {
        if (panel.alive.current) list.arrive(ticket, items, start);
      },
      (err) => {
        list.fail(ticket);
        logError('shelf_list')(err);
      },
    );
  };
  const thenReload = async (cmd: string, args?: Record<string, unknown>, start = 0): Promise<void> => {
    await transport.invoke(cmd, args).catch(logError(cmd));
    if (panel.alive.current) reload(start);
  };
  const remove = (item: ShelfItem): void => {
    const at = list.items?.indexOf(item) ?? 0;
    void thenReload('shelf_remove', { id: item.id }, at);
  };

  // The shelf stays open when it loses the focus, so that files can be dragged onto it.
  const panel = usePanel({ label: 'shelf', focus: grid, onOpened: () => reload() });
  useLayoutEffect(() => reload(), []);
  useEffect(() => transport.onDrop((paths) => void thenReload('shelf_add_files', { paths })), []);

  const onKeyDown = (e: KeyboardEvent): void => {
    // Keys on the buttons inside the list are theirs.
    if (e.target !== e.currentTarget) return;
    if (list.key(e)) return;
    if (e.key === 'Delete' || e.key === 'Backspace') {
      e.preventDefault();
      if (list.selected) remove(list.selected);
    }
  };

  const items = list.items ?? [];
  const active = list.selected ? cellId(list.selected) : list.items ? EMPTY_ID : undefined;
  useScrolledIntoView(active);

  return (
    <main class="panel-view" data-view="shelf">
      <PanelFrame>
        <div class="panel-header">
          <span class="text-sm text-muted">Shelf — trascina qui i file</span>
          <span class="panel-header-actions">
            <button type="button" class="link-button text-xs text-danger" onClick={() => void thenReload('shelf_clear')}>
              Svuota
            </button>
            <button type="button" class="link-button text-xs text-muted" aria-label="Chiudi" onClick={panel.hide}>
              ✕
            </button>
          </span>
        </div>
        <div
          ref={grid}
          class="panel-list"
          role="grid"
          tabIndex={0}
          aria-label="Elementi della shelf"
          aria-keyshortcuts="Enter Delete"
          aria-activedescendant={active}
          onKeyDown={onKeyDown}
        >
          {list.items && items.length === 0 && (
            <div role="row">
              <p id={EMPTY_ID} role="gridcell" class="panel-empty text-muted">
                Vuota.
              </p>
            </div>
          )}
          {items.map((item, i) => {
            const path = item.file_path;
            const name = path !== null ? fileName(path) : (item.content ?? '');
            const tooltip = path ?? item.content ?? undefined;
            return (
              <div
                key={item.id}
                class="shelf-entry text-sm"
                role="row"
                data-id={item.id}
                aria-selected={i === list.index ? 'true' : 'false'}
                data-selected={i === list.index ? 'true' : undefined}
              >
                <span
                  id={cellId(item)}
                  role="gridcell"
                  class="shelf-entry-name ellipsis"
                  title={tooltip}
                  aria-label={`${item.kind === 'file' ? 'File' : 'Testo'} ${name}`}
                  onClick={() => {
                    list.select(i);
                    reveal(item);
                  }}
                >
                  {(item.kind === 'file' ? '📄 ' : '📝 ') + name}
                </span>
                <span role="gridcell">
                  <button
                    type="button"
                    class="link-button text-xs text-danger shelf-remove"
                    aria-label="Rimuovi"
                    title="Rimuovi"
                    onClick={() => {
                      // The button goes with its entry: the keys go back to the list.
                      grid.current?.focus();
                      remove(item);
                    }}
                  >
                    ✕
                  </button>
                </span>
              </div>
            );
          })}
        </div>
      </PanelFrame>
    </main>
  );
}
