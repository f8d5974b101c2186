import { useEffect, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import { CommandError } from '../../transport';
import type { Snippet } from './types';
import { HotkeyEditor } from '../../widgets/HotkeyEditor';
import { useAlive, usePoll } from '../../widgets/usePoll';
import { useDesktopCapabilities } from '../settings/desktopCapabilities';
import { useOfferedKeys } from '../settings/moduleDetails';
import { Subsection } from '../settings/Subsection';
import { HotkeyStateNote } from '../settings/hotkeyStates';
import { TRIGGER_RULE, triggerProblem } from './triggerHint';
import { FileTransferControls, type FileTransferKind } from '../../widgets/FileTransferControls';
import { useHotkey } from '../settings/useHotkey';

export const PAUSED_POLL_MS = 1500;

const snippetFiles: FileTransferKind = {
  prefix: 'snippets_',
  exportedOne: 'snippet esportato',
  exportedMany: 'snippet esportati',
  nothingDeleted: 'Nessuno snippet viene eliminato.',
};

export function SnippetSection() {
  const keys = useOfferedKeys('snippet_manager');
  const transport = useTransport();
  const alive = useAlive();
  const hotkey = useHotkey('snippets_get_hotkey', 'snippets_set_hotkey');
  const [snippets, setSnippets] = useState<Snippet[] | null>(null);
  const [paused, setPaused] = useState<boolean | null>(null);
  const [trigger, setTrigger] = useState('');
  const [content, setContent] = useState('');
  const [error, setError] = useState<string | null>(null);
  const expansion = useDesktopCapabilities()?.find((c) => c.id === 'snippet_expansion');

  const loadList = (): void => {
    transport.invoke<Snippet[]>('snippets_list').then((list) => {
      if (alive.current) setSnippets(list);
    }, logError('snippets_list'));
  };

  useEffect(loadList, []);

  usePoll(() => {
    transport.invoke<boolean>('snippets_is_paused').then((p) => {
      if (alive.current) setPaused(p);
    }, logError('snippets_is_paused'));
  }, PAUSED_POLL_MS);

  const add = async (): Promise<void> => {
    if (trigger.trim() === '' || content.trim() === '') return;
    try {
      // Sent as typed: leading or trailing blanks can be part of a trigger or its text.
      await transport.invoke('snippets_create', { input: { trigger, content } });
      if (!alive.current) return;
      setTrigger('');
      setContent('');
      setError(null);
    } catch (err) {
      logError('snippets_create')(err);
      if (alive.current) setError(err instanceof CommandError ? err.message : String(err));
    }
    loadList();
  };

  const remove = async (id: number): Promise<void> => {
    await transport.invoke('snippets_delete', { id }).catch(logError('snippets_delete'));
    loadList();
  };

  return (
    <div class="module-section">
      {expansion && expansion.status !== 'works' && (
        <p class="text-sm text-muted snippet-unavailable" role="status">
          {expansion.detail}
        </p>
      )}
      <div class="snippet-form">
        <input
          class="field w-28"
          aria-label="Trigger"
          placeholder=";trigger"
          value={trigger}
          onInput={(e) => {
            setTrigger(e.currentTarget.value);
            setError(null);
          }}
          onKeyDown={(e) => {
            if (e.key === 'Enter') void add();
          }}
        />
        <input
          class="field grow"
          aria-label="Testo espanso"
          placeholder="Testo espanso…"
          value={content}
          onInput={(e) => setContent(e.currentTarget.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') void add();
          }}
        />
        <button type="button" class="btn-accent" onClick={() => void add()}>
          Aggiungi
        </button>
      </div>
      {trigger.trim() !== '' && triggerProblem(trigger) ? (
        <p class="text-sm text-muted snippet-hint">{triggerProblem(trigger)}</p>
      ) : (
        <p class="text-sm text-muted snippet-rule">Trigger: {TRIGGER_RULE.toLowerCase()}</p>
      )}
      {error && (
        <p class="text-sm text-danger snippet-error" role="alert">
          {error.startsWith('UNIQUE constraint failed') ? 'Esiste già uno snippet con questo trigger.' : error}
        </p>
      )}
      {snippets && (
        <div class="list">
          {snippets.length === 0 ? (
            <p class="text-sm text-muted">Nessuno snippet ancora.</p>
          ) : (
            snippets.map((s) => (
              <div class="row text-sm" key={s.id} data-id={s.id}>
                <span class="ellipsis">
                  <span class="text-accent">{s.trigger}</span>
                  <span class="text-muted"> → </span>
                  <span>{s.content}</span>
                </span>
                <button type="button" class="btn btn-danger" onClick={() => void remove(s.id)}>
                  Elimina
                </button>
              </div>
            ))
          )}
        </div>
      )}
      <Subsection title="File di snippet">
        <FileTransferControls kind={snippetFiles} onImported={loadList} />
      </Subsection>
      {hotkey.spec && (
        <Subsection title="Hotkey pausa/ripresa espansione">
          {paused !== null && (
            <p class="text-sm snippet-state">
              {'Stato attuale: '}
              {paused ? (
                <span class="text-danger">in pausa</span>
              ) : (
                <span class="text-accent">attivo</span>
              )}
            </p>
          )}
          <HotkeyEditor
            spec={hotkey.spec}
            keys={keys}
            onChange={(s) => void hotkey.change(s)}
          />
          <HotkeyStateNote />
        </Subsection>
      )}
    </div>
  );
}
