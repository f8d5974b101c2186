import { useState } from 'preact/hooks';
import { useTransport } from '../context';
import { logError } from '../ignore';
import { CommandError } from '../transport';
import { useAlive } from './usePoll';

interface Preview {
  path: string;
  new: number;
  changed: number;
  unchanged: number;
}

const count = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

/** "2 nuovi, 1 modificato, 0 invariati" */
export function previewSummary(p: Pick<Preview, 'new' | 'changed' | 'unchanged'>): string {
  return [
    count(p.new, 'nuovo', 'nuovi'),
    count(p.changed, 'modificato', 'modificati'),
    count(p.unchanged, 'invariato', 'invariati'),
  ].join(', ');
}

/** What a kind of entries (snippets, layouts) calls its commands and itself. */
export interface FileTransferKind {
  /** Commands `${prefix}export`, `${prefix}import_preview`, `…_confirm`, `…_cancel`. */
  prefix: string;
  /** "snippet esportato" / "snippet esportati" */
  exportedOne: string;
  exportedMany: string;
  /** "Nessuno snippet viene eliminato." */
  nothingDeleted: string;
}

/**
 * Export and import of a kind of entries as a text file. The core shows the file dialog; an
 * import first shows what the file would change and writes only when confirmed.
 */
export function FileTransferControls({ kind, onImported }: { kind: FileTransferKind; onImported: () => void }) {
  const transport = useTransport();
  const alive = useAlive();
  const [preview, setPreview] = useState<Preview | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const run = async (step: () => Promise<void>): Promise<void> => {
    setBusy(true);
    setError(null);
    setMessage(null);
    try {
      await step();
    } catch (err) {
      logError(`${kind.prefix}file`)(err);
      if (alive.current) setError(err instanceof CommandError ? err.message : String(err));
    } finally {
      if (alive.current) setBusy(false);
    }
  };

  const exportFile = (): Promise<void> =>
    run(async () => {
      const done = await transport.invoke<{ path: string; count: number } | null>(`${kind.prefix}export`);
      if (done && alive.current) setMessage(`${count(done.count, kind.exportedOne, kind.exportedMany)} in ${done.path}`);
    });
  const importFile = (): Promise<void> =>
    run(async () => {
      setPreview(null);
      const p = await transport.invoke<Preview | null>(`${kind.prefix}import_preview`);
      if (alive.current) setPreview(p);
    });
  const confirm = (): Promise<void> =>
    run(async () => {
      const done = await transport.invoke<Preview>(`${kind.prefix}import_confirm`);
      if (!alive.current) return;
      setPreview(null);
      setMessage(`Importati: ${previewSummary(done)}.`);
      onImported();
    });
  const cancel = (): void => {
    setPreview(null);
    transport.invoke(`${kind.prefix}import_cancel`).catch(logError(`${kind.prefix}import_cancel`));
  };

  return (
    <div class="file-transfer">
      <div class="file-transfer-buttons">
        <button type="button" class="btn" disabled={busy} onClick={() => void exportFile()}>
          Esporta…
        </button>
        <button type="button" class="btn" disabled={busy} onClick={() => void importFile()}>
          Importa…
        </button>
      </div>
      {preview && (
        <div class="file-import-preview" role="group" aria-label="Anteprima dell'importazione">
          <p class="text-sm" role="status">
            {`${preview.path}: ${previewSummary(preview)}. ${kind.nothingDeleted}`}
          </p>
          <div class="file-transfer-buttons">
            <button type="button" class="btn-accent" disabled={busy} onClick={() => void confirm()}>
              Importa
            </button>
            <button type="button" class="btn" onClick={cancel}>
              Annulla
            </button>
          </div>
        </div>
      )}
      {message && (
        <p class="text-sm text-muted file-transfer-done" role="status">
          {message}
        </p>
      )}
      {error && (
        <p class="text-sm text-danger file-transfer-error" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}
