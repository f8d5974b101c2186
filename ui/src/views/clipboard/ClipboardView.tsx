import { useEffect, useRef, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { ClipboardItem } from '../../types';
import { useDebouncedSearch } from '../../widgets/debounce';
import { useAlive } from '../../widgets/usePoll';
import { useFocusOnMount } from '../../widgets/useFocusOnMount';
import { useReportSurface } from '../../widgets/useReportSurface';

/** The clipboard history panel: a search field over the entries; a click pastes an entry. */
export function ClipboardView() {
  const transport = useTransport();
  const alive = useAlive();
  const [query, setQuery] = useState('');
  const [items, setItems] = useState<ClipboardItem[] | null>(null);
  const field = useRef<HTMLInputElement>(null);
  useFocusOnMount(field);
  // The query the list was last asked for, so that pin and delete reload the same view.
  const current = useRef('');

  const load = (search: string): void => {
    current.current = search;
    transport.invoke<ClipboardItem[]>('clipboard_list', { query: { search } }).then((list) => {
      if (alive.current) setItems(list);
    }, logError('clipboard_list'));
  };
  const search = useDebouncedSearch(load);

  useEffect(() => {
    load('');
    const stopOpened = transport.listen('clipboard://opened', () => {
      search.cancel();
      setQuery('');
      load('');
      field.current?.focus();
    });
    const stopFocus = transport.onFocusChange((focused) => {
      if (!focused) transport.invoke('clipboard_hide').catch(logError('clipboard_hide'));
    });
    return () => {
      stopOpened();
      stopFocus();
    };
  }, []);

  const onInput = (value: string): void => {
    setQuery(value);
    search(value);
  };

  const paste = (id: number): void => {
    transport.invoke('clipboard_paste', { id }).catch(logError('clipboard_paste'));
  };
  const togglePin = async (item: ClipboardItem): Promise<void> => {
    await transport
      .invoke('clipboard_toggle_pin', { id: item.id, pinned: !item.pinned })
      .catch(logError('clipboard_toggle_pin'));
    load(current.current);
  };
  const remove = async (id: number): Promise<void> => {
    await transport.invoke('clipboard_delete', { id }).catch(logError('clipboard_delete'));
    load(current.current);
  };

  const surface = useRef<HTMLDivElement>(null);
  useReportSurface(surface);

  return (
    <main class="panel-view clipboard-view" data-view="clipboard">
      <div class="surface clipboard-surface" ref={surface}>
        <input
          ref={field}
          class="clipboard-search"
          placeholder="Cerca nello storico…"
          value={query}
          onInput={(e) => onInput(e.currentTarget.value)}
          onKeyDown={(e) => {
            if (e.key === 'Escape') transport.invoke('clipboard_hide').catch(logError('clipboard_hide'));
          }}
        />
        <div class="clipboard-list">
          {items && items.length === 0 && <p class="clipboard-empty text-muted">Storico vuoto.</p>}
          {items?.map((item) => (
            <div class="clipboard-entry" key={item.id} data-id={item.id} onClick={() => paste(item.id)}>
              <div class="clipboard-content">
                {item.kind === 'image' && item.image_path ? (
                  <img class="clipboard-image" src={transport.imageUrl(item.image_path)} alt="" />
                ) : (
                  <span class="ellipsis">{item.content ?? ''}</span>
                )}
              </div>
              <button
                type="button"
                class={item.pinned ? 'clipboard-pin text-accent' : 'clipboard-pin text-muted'}
                title="Fissa"
                data-pinned={item.pinned}
                onClick={(e) => {
                  e.stopPropagation();
                  void togglePin(item);
                }}
              >
                📌
              </button>
              <button
                type="button"
                class="clipboard-delete text-danger"
                title="Elimina"
                onClick={(e) => {
                  e.stopPropagation();
                  void remove(item.id);
                }}
              >
                ✕
              </button>
            </div>
          ))}
        </div>
      </div>
    </main>
  );
}
