import { useRef, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { useDebouncedSearch } from '../../widgets/debounce';
import { usePanel } from '../../widgets/usePanel';
import { useReportSurface } from '../../widgets/useReportSurface';
import { rowStep, useScrolledIntoView, useSelectableList } from '../../widgets/useSelectableList';

/** One row of `launcher_search`, tagged by `kind`. */
export type SearchResult =
  | { kind: 'app'; name: string; path: string }
  | { kind: 'file'; name: string; path: string; is_dir: boolean }
  | { kind: 'calculator'; expression: string; result: number }
  | { kind: 'conversion'; expression: string; result: string };

function RowContent({ row }: { row: SearchResult }) {
  switch (row.kind) {
    case 'app':
      return <span class="launcher-name">{row.name}</span>;
    case 'file':
      return (
        <span class="launcher-name">
          {row.is_dir ? '📁 ' : '📄 '}
          {row.name}
        </span>
      );
    case 'calculator':
    case 'conversion':
      return (
        <>
          <span class="launcher-name">
            {row.expression}
            <span class="text-muted"> =</span>
          </span>
          <span class="launcher-result">{String(row.result)}</span>
        </>
      );
  }
}

/** What a screen reader says for a row: the glyphs are left out, a result reads as an equation. */
export function rowName(row: SearchResult): string {
  switch (row.kind) {
    case 'app':
      return row.name;
    case 'file':
      return `${row.is_dir ? 'Cartella' : 'File'} ${row.name}`;
    case 'calculator':
    case 'conversion':
      return `${row.expression} = ${String(row.result)}`;
  }
}

const LIST_ID = 'launcher-results';
const optionId = (i: number): string => `launcher-option-${i}`;

/**
 * The launcher panel: a query field and the core's results below it. Searches go out 60 ms
 * after the last keystroke; an answer to an older query than the last one sent is dropped.
 */
export function LauncherView() {
  const transport = useTransport();
  const [query, setQuery] = useState('');
  const input = useRef<HTMLInputElement>(null);

  const activate = async (row: SearchResult): Promise<void> => {
    if (row.kind !== 'app' && row.kind !== 'file') return;
    try {
      await transport.invoke('launcher_open', { path: row.path });
    } catch {
      return;
    }
    panel.hide();
  };
  const list = useSelectableList<SearchResult>(rowStep, (row) => void activate(row));

  const search = useDebouncedSearch((q: string) => {
    const ticket = list.ticket();
    transport.invoke<SearchResult[]>('launcher_search', { query: q }).then(
      (rows) => list.arrive(ticket, Array.isArray(rows) ? rows : []),
      () => list.fail(ticket),
    );
  });
  const clear = (): void => {
    search.cancel();
    list.arrive(list.request(), []);
  };

  const panel = usePanel({
    label: 'launcher',
    hideOnFocusLoss: true,
    focus: input,
    onOpened: () => {
      setQuery('');
      clear();
    },
  });

  const onInput = (value: string): void => {
    setQuery(value);
    if (value.trim() === '') {
      clear();
      return;
    }
    list.request();
    search(value);
  };

  const rows = list.items ?? [];
  const expanded = rows.length > 0;
  useScrolledIntoView(expanded ? optionId(list.index) : undefined);

  const surface = useRef<HTMLDivElement>(null);
  useReportSurface(surface);

  return (
    <main class="panel-view launcher-view" data-view="launcher">
      <div class="surface launcher-surface" ref={surface}>
        <input
          ref={input}
          class="launcher-query panel-field"
          type="text"
          role="combobox"
          aria-label="Cerca app e file, calcola, converti"
          aria-autocomplete="list"
          aria-expanded={expanded ? 'true' : 'false'}
          aria-controls={expanded ? LIST_ID : undefined}
          aria-activedescendant={expanded ? optionId(list.index) : undefined}
          placeholder="Cerca app, file, calcola, converti…"
          value={query}
          onInput={(e) => onInput(e.currentTarget.value)}
          onKeyDown={(e) => list.key(e)}
          spellcheck={false}
          autocomplete="off"
        />
        {expanded && (
          <ul id={LIST_ID} class="launcher-results divider" role="listbox" aria-label="Risultati">
            {rows.map((row, i) => (
              <li
                key={`${i}:${row.kind}`}
                id={optionId(i)}
                class="launcher-row"
                role="option"
                aria-selected={i === list.index ? 'true' : 'false'}
                aria-label={rowName(row)}
                data-kind={row.kind}
                data-selected={i === list.index ? 'true' : undefined}
                onClick={() => {
                  list.select(i);
                  void activate(row);
                }}
              >
                <RowContent row={row} />
              </li>
            ))}
          </ul>
        )}
      </div>
    </main>
  );
}
