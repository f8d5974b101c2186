import { useEffect, useRef, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { CapturedTask } from './types';
import { PanelFrame } from '../../widgets/PanelFrame';
import { usePanel } from '../../widgets/usePanel';
import '../../styles/panels-small.css';

export function QuickTaskView() {
  const transport = useTransport();
  const input = useRef<HTMLInputElement>(null);
  const [title, setTitle] = useState('');
  const [recent, setRecent] = useState<CapturedTask[]>([]);
  // Where the build sends tasks (the core names it), so the field says where a task goes.
  const [destination, setDestination] = useState<string | null>(null);

  const reload = (): void => {
    transport.invoke<CapturedTask[]>('quick_task_recent').then((list) => {
      if (panel.alive.current) setRecent(list);
    }, logError('quick_task_recent'));
  };
  const panel = usePanel({
    label: 'quick_task',
    hideOnFocusLoss: true,
    focus: input,
    onOpened: () => {
      setTitle('');
      reload();
    },
  });
  useEffect(reload, []);
  useEffect(() => {
    transport.invoke<string>('quick_task_destination').then((name) => {
      if (panel.alive.current) setDestination(name);
    }, logError('quick_task_destination'));
  }, []);

  const send = async (typed: string): Promise<void> => {
    if (typed.trim() === '') return;
    try {
      await transport.invoke('quick_task_capture', { title: typed });
    } catch (err) {
      logError('quick_task_capture')(err);
      return;
    }
    if (!panel.alive.current) return;
    setTitle('');
    reload();
  };

  return (
    <main class="panel-view" data-view="quick_task">
      <PanelFrame>
        <input
          ref={input}
          class="panel-input panel-field text-lg"
          aria-label={destination ? `Nuovo task per ${destination}` : 'Nuovo task'}
          placeholder={destination ? `Nuovo task → ${destination}…` : 'Nuovo task…'}
          value={title}
          onInput={(e) => setTitle(e.currentTarget.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') void send(e.currentTarget.value);
          }}
        />
        <ul class="panel-list plain-list" aria-label="Task recenti">
          {recent.map((task) => (
            <li key={task.id} class="task-line text-sm text-muted ellipsis">
              {task.title}
            </li>
          ))}
        </ul>
      </PanelFrame>
    </main>
  );
}
