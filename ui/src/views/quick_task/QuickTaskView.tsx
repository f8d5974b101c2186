import { useEffect, useRef, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { CapturedTask } from '../../types';
import { PanelFrame } from '../../widgets/PanelFrame';
import { useAlive } from '../../widgets/usePoll';
import { useFocusOnMount } from '../../widgets/useFocusOnMount';
import '../../styles/panels-small.css';

export function QuickTaskView() {
  const transport = useTransport();
  const alive = useAlive();
  const input = useRef<HTMLInputElement>(null);
  useFocusOnMount(input);
  const [title, setTitle] = useState('');
  const [recent, setRecent] = useState<CapturedTask[]>([]);

  const reload = (): void => {
    transport.invoke<CapturedTask[]>('quick_task_recent').then((list) => {
      if (alive.current) setRecent(list);
    }, logError('quick_task_recent'));
  };
  const hide = (): void => {
    transport.invoke('quick_task_hide').catch(logError('quick_task_hide'));
  };

  useEffect(() => {
    reload();
    const offOpened = transport.listen('quick_task://opened', () => {
      setTitle('');
      reload();
      input.current?.focus();
    });
    const offFocus = transport.onFocusChange((focused) => {
      if (!focused) hide();
    });
    return () => {
      offOpened();
      offFocus();
    };
  }, []);

  const send = async (typed: string): Promise<void> => {
    if (typed.trim() === '') return;
    try {
      await transport.invoke('quick_task_capture', { title: typed });
    } catch (err) {
      logError('quick_task_capture')(err);
      return;
    }
    if (!alive.current) return;
    setTitle('');
    reload();
  };

  return (
    <main class="panel-view" data-view="quick_task">
      <PanelFrame>
        <input
          ref={input}
          class="panel-input text-lg"
          placeholder="Nuovo task → Promemoria…"
          value={title}
          onInput={(e) => setTitle(e.currentTarget.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') void send(e.currentTarget.value);
            else if (e.key === 'Escape') hide();
          }}
        />
        <div class="panel-list">
          {recent.map((task) => (
            <p key={task.id} class="task-line text-sm text-muted ellipsis">
              {task.title}
            </p>
          ))}
        </div>
      </PanelFrame>
    </main>
  );
}
