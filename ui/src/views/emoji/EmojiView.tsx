import { useEffect, useRef, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { EmojiResult } from '../../types';
import { useDebouncedSearch } from '../../widgets/debounce';
import { PanelFrame } from '../../widgets/PanelFrame';
import { useAlive } from '../../widgets/usePoll';
import { useFocusOnMount } from '../../widgets/useFocusOnMount';
import '../../styles/panels-small.css';

export function EmojiView() {
  const transport = useTransport();
  const alive = useAlive();
  const field = useRef<HTMLInputElement>(null);
  useFocusOnMount(field);
  const [query, setQuery] = useState('');
  const [results, setResults] = useState<EmojiResult[]>([]);
  // Only the answer to the latest search is shown, whatever order the answers come in.
  const latest = useRef(0);

  const search = (q: string): void => {
    const ticket = ++latest.current;
    transport.invoke<EmojiResult[]>('emoji_search', { query: q }).then((list) => {
      if (alive.current && ticket === latest.current) setResults(list);
    }, logError('emoji_search'));
  };
  const delayed = useDebouncedSearch(search);
  const hide = (): void => {
    transport.invoke('emoji_hide').catch(logError('emoji_hide'));
  };

  useEffect(() => {
    search('');
    const offOpened = transport.listen('emoji://opened', () => {
      delayed.cancel();
      setQuery('');
      search('');
      field.current?.focus();
    });
    const offFocus = transport.onFocusChange((focused) => {
      if (!focused) hide();
    });
    return () => {
      offOpened();
      offFocus();
    };
  }, []);

  return (
    <main class="panel-view" data-view="emoji">
      <PanelFrame>
        <input
          ref={field}
          class="panel-input text-base"
          placeholder="Cerca emoji per parola chiave…"
          value={query}
          onInput={(e) => {
            const q = e.currentTarget.value;
            setQuery(q);
            delayed(q);
          }}
          onKeyDown={(e) => {
            if (e.key === 'Escape') hide();
          }}
        />
        <div class="emoji-grid">
          {results.map((r) => (
            <button
              key={r.emoji}
              type="button"
              class="emoji-cell"
              onClick={() => transport.invoke('emoji_insert', { emoji: r.emoji }).catch(logError('emoji_insert'))}
            >
              {r.emoji}
            </button>
          ))}
        </div>
      </PanelFrame>
    </main>
  );
}
