import { useEffect, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { HotkeySpec } from '../../types';
import type { LayoutInfo, WmHotkey } from './types';
import { HotkeyEditor } from '../../widgets/HotkeyEditor';
import { useAlive } from '../../widgets/usePoll';
import { useOfferedKeys } from '../settings/moduleDetails';
import { actionLabel } from './actionLabels';
import { Subsection } from '../settings/Subsection';
import { HotkeyStateNote } from '../settings/hotkeyStates';
import { FileTransferControls, type FileTransferKind } from '../../widgets/FileTransferControls';

const layoutFiles: FileTransferKind = {
  prefix: 'wm_layouts_',
  exportedOne: 'layout esportato',
  exportedMany: 'layout esportati',
  nothingDeleted: 'Nessun layout viene eliminato.',
};

export function WindowManagerSection() {
  const keys = useOfferedKeys('window_manager');
  const transport = useTransport();
  const alive = useAlive();
  const [hotkeys, setHotkeys] = useState<WmHotkey[] | null>(null);
  const [layouts, setLayouts] = useState<LayoutInfo[] | null>(null);
  const [name, setName] = useState('');
  // The last refused request's text, until a later one succeeds.
  const [error, setError] = useState<string | null>(null);
  // The desktop's window manager keeps some of the default keys for itself.
  const [desktopNote, setDesktopNote] = useState<string | null>(null);

  const settle = <T,>(cmd: string, request: Promise<T>): Promise<boolean> =>
    request.then(
      () => {
        if (alive.current) setError(null);
        return true;
      },
      (err: unknown) => {
        logError(cmd)(err);
        if (alive.current) setError(err instanceof Error ? err.message : String(err));
        return false;
      },
    );

  const loadHotkeys = (): void => {
    transport.invoke<WmHotkey[]>('wm_list_hotkeys').then((list) => {
      if (alive.current) setHotkeys(list);
    }, logError('wm_list_hotkeys'));
  };
  const loadLayouts = (): void => {
    transport.invoke<LayoutInfo[]>('wm_list_layouts').then((list) => {
      if (alive.current) setLayouts(list);
    }, logError('wm_list_layouts'));
  };

  useEffect(() => {
    loadHotkeys();
    loadLayouts();
    transport.invoke<string | null>('wm_desktop_keys_note').then((note) => {
      if (alive.current) setDesktopNote(typeof note === 'string' ? note : null);
    }, logError('wm_desktop_keys_note'));
  }, []);

  const changeHotkey = (action: string, spec: HotkeySpec): void => {
    setHotkeys((list) => list && list.map((h) => (h.action === action ? { action, hotkey: spec } : h)));
    void settle('wm_set_hotkey', transport.invoke('wm_set_hotkey', { action, spec }));
  };

  const save = async (): Promise<void> => {
    const trimmed = name.trim();
    if (trimmed === '') return;
    const saved = await settle('wm_save_layout', transport.invoke('wm_save_layout', { name: trimmed }));
    if (!alive.current) return;
    if (saved) setName('');
    loadHotkeys();
    loadLayouts();
  };

  const remove = async (id: number): Promise<void> => {
    await settle('wm_delete_layout', transport.invoke('wm_delete_layout', { id }));
    if (alive.current) loadLayouts();
  };

  return (
    <div class="module-section">
      {error !== null && (
        <p class="text-sm text-danger wm-error" role="alert">
          {error}
        </p>
      )}
      {hotkeys && (
        <Subsection title="Scorciatoie">
          {desktopNote !== null && <p class="text-sm wm-desktop-note">{desktopNote}</p>}
          <div class="list">
            {hotkeys.map((h) => (
              <div class="row hotkey-row text-sm" key={h.action} data-action={h.action}>
                <span>{actionLabel(h.action)}</span>
                <HotkeyEditor
                  label={actionLabel(h.action)}
                  spec={h.hotkey}
                  keys={keys}
                  onChange={(s) => changeHotkey(h.action, s)}
                />
                <HotkeyStateNote action={h.action} />
              </div>
            ))}
          </div>
        </Subsection>
      )}
      <Subsection title="Layout salvati">
        <div class="layout-form">
          <input
            class="field grow"
            aria-label="Nome layout"
            placeholder="Nome layout…"
            value={name}
            onInput={(e) => setName(e.currentTarget.value)}
          />
          <button type="button" class="btn-accent" onClick={() => void save()}>
            Salva attuale
          </button>
        </div>
        {layouts && (
          <div class="list">
            {layouts.length === 0 ? (
              <p class="text-sm text-muted">Nessun layout salvato.</p>
            ) : (
              layouts.map((l) => (
                <div class="row text-sm" key={l.id} data-id={l.id}>
                  <span class="ellipsis">{l.name}</span>
                  <span class="row-actions">
                    <button
                      type="button"
                      class="btn text-accent"
                      onClick={() => {
                        void settle('wm_apply_layout', transport.invoke('wm_apply_layout', { id: l.id }));
                      }}
                    >
                      Applica
                    </button>
                    <button type="button" class="btn btn-danger" onClick={() => void remove(l.id)}>
                      Elimina
                    </button>
                  </span>
                </div>
              ))
            )}
          </div>
        )}
      </Subsection>
      <Subsection title="File di layout">
        <FileTransferControls kind={layoutFiles} onImported={loadLayouts} />
      </Subsection>
    </div>
  );
}
