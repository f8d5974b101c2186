import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { ClipboardItem } from './types';
import { useDebouncedSearch } from '../../widgets/debounce';
import { usePanel } from '../../widgets/usePanel';
import { useReportSurface } from '../../widgets/useReportSurface';
import { rowStep, useScrolledIntoView, useSelectableList } from '../../widgets/useSelectableList';
import { ClipboardImage } from './ClipboardImage';

const LIST_ID = 'clipboard-entries';
const cellId = (item: ClipboardItem): string => `clipboard-entry-${item.id}`;

/**
 * Keys of the search field beside typing: Ctrl+1…9 paste the first nine entries; Ctrl+P pins or
 * unpins and Ctrl+D deletes the selected entry (Delete alone edits the query).
 */
export const PIN_KEY = 'p';
export const DELETE_KEY = 'd';

/**
 * The clipboard history panel: a search field over the entries. A click, or Enter on the
 * selected entry, pastes it; the arrows move the selection while the focus stays in the field.
 */
export function ClipboardView() {
  const transport = useTransport();
  const [query, setQuery] = useState('');
  const field = useRef<HTMLInputElement>(null);
  // The query the list was last asked for, so that pin and delete reload the same view.
  const current = useRef('');

  const paste = (id: number): void => {
    transport.invoke('clipboard_paste', { id }).catch(logError('clipboard_paste'));
  };
  const list = useSelectableList<ClipboardItem>(rowStep, (item) => paste(item.id));

  /** Lists the entries for `search`; `keep` picks the entry selected in the answer. */
  const load = (search: string, keep?: (items: ClipboardItem[]) => number): void => {
    current.current = search;
    const ticket = list.request();
    transport.invoke<ClipboardItem[]>('clipboard_list', { query: { search } }).then(
      (items) => {
        if (panel.alive.current) list.arrive(ticket, items, keep?.(items) ?? 0);
      },
      (err) => {
        list.fail(ticket);
        logError('clipboard_list')(err);
      },
    );
  };
  const search = useDebouncedSearch((q: string) => load(q));

  const panel = usePanel({
    label: 'clipboard',
    hideOnFocusLoss: true,
    focus: field,
    onOpened: () => {
      search.cancel();
      setQuery('');
      load('');
    },
  });
  // Asked for before the first paint, so that keys pressed while it comes wait for it.
  useLayoutEffect(() => load(''), []);

  const onInput = (value: string): void => {
    setQuery(value);
    list.request();
    search(value);
  };

  const togglePin = async (item: ClipboardItem): Promise<void> => {
    await transport
      .invoke('clipboard_toggle_pin', { id: item.id, pinned: !item.pinned })
      .catch(logError('clipboard_toggle_pin'));
    // The entry moves with its pin; the selection follows it.
    load(current.current, (items) => items.findIndex((i) => i.id === item.id));
  };
  const remove = async (item: ClipboardItem): Promise<void> => {
    const at = list.items?.indexOf(item) ?? 0;
    await transport.invoke('clipboard_delete', { id: item.id }).catch(logError('clipboard_delete'));
    // The entry that took its place is selected.
    load(current.current, () => at);
  };

  const onKeyDown = (e: KeyboardEvent): void => {
    if (list.key(e)) return;
    if (!e.ctrlKey || e.altKey || e.metaKey) return;
    const digit = /^Digit([1-9])$/.exec(e.code);
    const entry = digit ? list.items?.[Number(digit[1]) - 1] : undefined;
    if (digit) {
      e.preventDefault();
      if (entry) paste(entry.id);
      return;
    }
    const key = e.key.toLowerCase();
    if ((key === PIN_KEY || key === DELETE_KEY) && !e.shiftKey) {
      e.preventDefault();
      const selected = list.selected;
      if (!selected) return;
      void (key === PIN_KEY ? togglePin(selected) : remove(selected));
    }
  };

  const items = list.items ?? [];
  const expanded = items.length > 0;
  const active = list.selected ? cellId(list.selected) : undefined;
  useScrolledIntoView(active);

  const surface = useRef<HTMLDivElement>(null);
  useReportSurface(surface);

  return (
    <main class="panel-view clipboard-view" data-view="clipboard">
      <div class="surface clipboard-surface" ref={surface}>
        <input
          ref={field}
          class="clipboard-search panel-field"
          role="combobox"
          aria-label="Cerca nello storico degli appunti"
          aria-haspopup="grid"
          aria-autocomplete="list"
          aria-expanded={expanded ? 'true' : 'false'}
          aria-controls={expanded ? LIST_ID : undefined}
          aria-activedescendant={active}
          aria-keyshortcuts="Control+P Control+D"
          placeholder="Cerca nello storico…"
          value={query}
          onInput={(e) => onInput(e.currentTarget.value)}
          onKeyDown={onKeyDown}
        />
        {list.items && items.length === 0 && <p class="clipboard-empty text-muted">Storico vuoto.</p>}
        {expanded && (
          <div id={LIST_ID} class="clipboard-list" role="grid" aria-label="Storico degli appunti">
            {items.map((item, i) => (
              <div
                class="clipboard-entry"
                role="row"
                key={item.id}
                data-id={item.id}
                aria-selected={i === list.index ? 'true' : 'false'}
                data-selected={i === list.index ? 'true' : undefined}
                onClick={() => {
                  list.select(i);
                  paste(item.id);
                }}
              >
                <div class="clipboard-content" role="gridcell" id={cellId(item)}>
                  {item.kind === 'image' && item.image_path ? (
                    <ClipboardImage src={transport.imageUrl(item.image_path)} />
                  ) : (
                    <span class="ellipsis">{item.content ?? ''}</span>
                  )}
                </div>
                <div role="gridcell" class="clipboard-action">
                  <button
                    type="button"
                    class={item.pinned ? 'clipboard-pin text-accent' : 'clipboard-pin text-muted'}
                    title="Fissa"
                    aria-label="Fissa"
                    aria-pressed={item.pinned ? 'true' : 'false'}
                    data-pinned={item.pinned}
                    onClick={(e) => {
                      e.stopPropagation();
                      void togglePin(item);
                    }}
                  >
                    📌
                  </button>
                </div>
                <div role="gridcell" class="clipboard-action">
                  <button
                    type="button"
                    class="clipboard-delete text-danger"
                    title="Elimina"
                    aria-label="Elimina"
                    onClick={(e) => {
                      e.stopPropagation();
                      // The button goes with its entry: the keys go back to the field.
                      field.current?.focus();
                      void remove(item);
                    }}
                  >
                    ✕
                  </button>
                </div>
              </div>
            ))}
          </div>
        )}
      </div>
    </main>
  );
}
