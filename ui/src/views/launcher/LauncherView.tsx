import { useEffect, useRef, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { useDebouncedSearch } from '../../widgets/debounce';
import { useFocusOnMount } from '../../widgets/useFocusOnMount';
import { useReportSurface } from '../../widgets/useReportSurface';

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

/**
 * The launcher panel: a query field and the core's results below it. Searches go out 60 ms
 * after the last keystroke; an answer to an older query than the last one sent is dropped.
 */
export function LauncherView() {
  const transport = useTransport();
  const [query, setQuery] = useState('');
  const [results, setResults] = useState<SearchResult[]>([]);
  const [selected, setSelected] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  useFocusOnMount(input);
  const latest = useRef(0);

  const search = useDebouncedSearch((q: string) => {
    const seq = ++latest.current;
    transport
      .invoke<SearchResult[]>('launcher_search', { query: q })
      .then((rows) => {
        if (seq !== latest.current) return;
        setResults(Array.isArray(rows) ? rows : []);
        setSelected(0);
      })
      .catch(() => {});
  });

  const hide = (): void => {
    transport.invoke('launcher_hide').catch(() => {});
  };

  const activate = async (row: SearchResult | undefined): Promise<void> => {
    if (!row || (row.kind !== 'app' && row.kind !== 'file')) return;
    try {
      await transport.invoke('launcher_open', { path: row.path });
    } catch {
      return;
    }
    hide();
  };

  const onInput = (value: string): void => {
    setQuery(value);
    if (value.trim() === '') {
      search.cancel();
      latest.current++;
      setResults([]);
      setSelected(0);
      return;
    }
    search(value);
  };

  const onKeyDown = (e: KeyboardEvent): void => {
    if (e.key === 'ArrowDown') {
      e.preventDefault();
      setSelected((i) => Math.min(i + 1, Math.max(results.length - 1, 0)));
    } else if (e.key === 'ArrowUp') {
      e.preventDefault();
      setSelected((i) => Math.max(i - 1, 0));
    } else if (e.key === 'Enter') {
      e.preventDefault();
      void activate(results[selected]);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      hide();
    }
  };

  useEffect(() => {
    const offOpened = transport.listen('launcher://opened', () => {
      search.cancel();
      latest.current++;
      setQuery('');
      setResults([]);
      setSelected(0);
      input.current?.focus();
    });
    const offFocus = transport.onFocusChange((focused) => {
      if (!focused) hide();
    });
    return () => {
      offOpened();
      offFocus();
    };
  }, [transport]);

  const surface = useRef<HTMLDivElement>(null);
  useReportSurface(surface);

  return (
    <main class="panel-view launcher-view" data-view="launcher">
      <div class="surface launcher-surface" ref={surface}>
        <input
          ref={input}
          class="launcher-query"
          type="text"
          placeholder="Cerca app, file, calcola, converti…"
          value={query}
          onInput={(e) => onInput(e.currentTarget.value)}
          onKeyDown={onKeyDown}
          spellcheck={false}
          autocomplete="off"
        />
        {results.length > 0 && (
          <ul class="launcher-results divider">
            {results.map((row, i) => (
              <li
                key={`${i}:${row.kind}`}
                class="launcher-row"
                data-kind={row.kind}
                data-selected={i === selected ? 'true' : undefined}
                onClick={() => {
                  setSelected(i);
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
