import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { EmojiResult } from './types';
import { useDebouncedSearch } from '../../widgets/debounce';
import { PanelFrame } from '../../widgets/PanelFrame';
import { usePanel } from '../../widgets/usePanel';
import { gridStep, useScrolledIntoView, useSelectableList } from '../../widgets/useSelectableList';
import '../../styles/panels-small.css';

/** The grid's columns, as its style sheet lays them out. */
export const COLUMNS = 6;
const LIST_ID = 'emoji-results';
const optionId = (i: number): string => `emoji-option-${i}`;

/**
 * The emoji picker: a search field over a grid of symbols. The arrows move the selection through
 * the grid while the focus stays in the field; Enter, like a click, inserts the selected symbol.
 */
export function EmojiView() {
  const transport = useTransport();
  const field = useRef<HTMLInputElement>(null);
  const [query, setQuery] = useState('');

  const insert = (emoji: string): void => {
    transport.invoke('emoji_insert', { emoji }).catch(logError('emoji_insert'));
  };
  const list = useSelectableList<EmojiResult>(gridStep(COLUMNS), (r) => insert(r.emoji));

  const search = (q: string): void => {
    const ticket = list.ticket();
    transport.invoke<EmojiResult[]>('emoji_search', { query: q }).then(
      (results) => {
        if (panel.alive.current) list.arrive(ticket, results);
      },
      (err) => {
        list.fail(ticket);
        logError('emoji_search')(err);
      },
    );
  };
  const delayed = useDebouncedSearch(search);
  const searchNow = (q: string): void => {
    delayed.cancel();
    list.request();
    search(q);
  };

  const panel = usePanel({
    label: 'emoji',
    hideOnFocusLoss: true,
    focus: field,
    onOpened: () => {
      setQuery('');
      searchNow('');
    },
  });
  // Asked for before the first paint, so that keys pressed while it comes wait for it.
  useLayoutEffect(() => searchNow(''), []);

  const results = list.items ?? [];
  const expanded = results.length > 0;
  useScrolledIntoView(expanded ? optionId(list.index) : undefined);

  return (
    <main class="panel-view" data-view="emoji">
      <PanelFrame>
        <input
          ref={field}
          class="panel-input panel-field text-base"
          role="combobox"
          aria-label="Cerca emoji per parola chiave"
          aria-autocomplete="list"
          aria-expanded={expanded ? 'true' : 'false'}
          aria-controls={expanded ? LIST_ID : undefined}
          aria-activedescendant={expanded ? optionId(list.index) : undefined}
          placeholder="Cerca emoji per parola chiave…"
          value={query}
          onInput={(e) => {
            const q = e.currentTarget.value;
            setQuery(q);
            list.request();
            delayed(q);
          }}
          onKeyDown={(e) => list.key(e)}
        />
        {expanded && (
          <div id={LIST_ID} class="emoji-grid" role="listbox" aria-label="Simboli">
            {results.map((r, i) => (
              <div
                key={r.emoji}
                id={optionId(i)}
                class="emoji-cell"
                role="option"
                aria-selected={i === list.index ? 'true' : 'false'}
                data-selected={i === list.index ? 'true' : undefined}
                onClick={() => {
                  list.select(i);
                  insert(r.emoji);
                }}
              >
                {r.emoji}
              </div>
            ))}
          </div>
        )}
      </PanelFrame>
    </main>
  );
}
