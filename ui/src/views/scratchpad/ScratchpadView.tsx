import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { useTransport } from '../../context';
import { logError } from '../../ignore';
import type { Transport } from '../../transport';
import type { HashResult, RegexMatch } from './types';
import { debounce } from '../../widgets/debounce';
import { usePanel } from '../../widgets/usePanel';
import '../../styles/panels-small.css';

export type Tool = 'json' | 'base64' | 'hash' | 'url' | 'regex';

const TOOLS: { tool: Tool; label: string }[] = [
  { tool: 'json', label: 'JSON' },
  { tool: 'base64', label: 'Base64' },
  { tool: 'hash', label: 'Hash' },
  { tool: 'url', label: 'URL' },
  { tool: 'regex', label: 'Regex' },
];

export function formatHash(h: HashResult): string {
  return `MD5: ${h.md5}\nSHA1: ${h.sha1}\nSHA256: ${h.sha256}`;
}

export function formatMatches(matches: RegexMatch[]): string {
  if (matches.length === 0) return 'Nessun match.';
  return matches.map((m) => `[${m.start}-${m.end}] ${m.text}`).join('\n');
}

/** "Esegui": the active tool's forward direction, as the text the output shows. */
async function runTool(transport: Transport, tool: Tool, input: string, pattern: string): Promise<string> {
  switch (tool) {
    case 'json':
      return transport.invoke<string>('scratchpad_json_format', { input });
    case 'base64':
      return transport.invoke<string>('scratchpad_base64_encode', { input });
    case 'hash':
      return formatHash(await transport.invoke<HashResult>('scratchpad_hash', { input }));
    case 'url':
      return transport.invoke<string>('scratchpad_url_encode', { input });
    case 'regex':
      return formatMatches(await transport.invoke<RegexMatch[]>('scratchpad_regex_test', { pattern, input }));
  }
}

/** What the panel hands the shell to keep while the app lets its page go. */
interface Draft {
  tool: Tool;
  input: string;
  pattern: string;
  output: string;
}

const DRAFT_DELAY_MS = 250;

function isDraft(value: unknown): value is Draft {
  if (typeof value !== 'object' || value === null) return false;
  const d = value as Record<string, unknown>;
  return (
    TOOLS.some((t) => t.tool === d['tool']) &&
    typeof d['input'] === 'string' &&
    typeof d['pattern'] === 'string' &&
    typeof d['output'] === 'string'
  );
}

function errorText(err: unknown): string {
  return err instanceof Error ? err.message : String(err);
}

export function ScratchpadView() {
  const transport = useTransport();
  const field = useRef<HTMLTextAreaElement>(null);
  // No hide on Escape or focus loss, no shown event: only the hotkey or the window hides it.
  const { alive } = usePanel({ focus: field });
  const [tool, setTool] = useState<Tool>('json');
  const [input, setInput] = useState('');
  const [pattern, setPattern] = useState('');
  const [output, setOutput] = useState('');
  const [error, setError] = useState('');

  // The text typed here must outlive the page: it is handed to the shell as it changes and taken
  // back when the page loads, unless something was typed before it arrived.
  const restored = useRef(false);
  const keep = useMemo(() => debounce((draft: Draft) => transport.keepDraft(draft), DRAFT_DELAY_MS), [transport]);
  const typed = useRef('');
  typed.current = input;
  useEffect(() => {
    transport.draft<unknown>().then((draft) => {
      restored.current = true;
      if (!alive.current || !isDraft(draft) || typed.current !== '') return;
      setTool(draft.tool);
      setInput(draft.input);
      setPattern(draft.pattern);
      setOutput(draft.output);
    }, logError('shell.draft'));
  }, []);
  useEffect(() => {
    if (restored.current || input !== '') keep({ tool, input, pattern, output });
  }, [tool, input, pattern, output]);

  const show = async (work: () => Promise<string>): Promise<void> => {
    setError('');
    try {
      const text = await work();
      if (alive.current) setOutput(text);
    } catch (err) {
      if (alive.current) setError(errorText(err));
    }
  };

  const decode = (): Promise<string> =>
    transport.invoke<string>(tool === 'base64' ? 'scratchpad_base64_decode' : 'scratchpad_url_decode', { input });

  const run = (): void => void show(() => runTool(transport, tool, input, pattern));

  return (
    <main class="panel-view" data-view="scratchpad">
      <div
        class="scratchpad"
        onKeyDown={(e) => {
          if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
            e.preventDefault();
            run();
          }
        }}
      >
        <div class="tool-row" role="group" aria-label="Strumento">
          {TOOLS.map((t) => (
            <button
              key={t.tool}
              type="button"
              class="tool-button"
              data-tool={t.tool}
              aria-pressed={t.tool === tool ? 'true' : 'false'}
              onClick={() => {
                setTool(t.tool);
                setOutput('');
                setError('');
              }}
            >
              {t.label}
            </button>
          ))}
        </div>
        {tool === 'regex' && (
          <input
            class="field"
            aria-label="Pattern regex"
            placeholder="Pattern regex…"
            value={pattern}
            onInput={(e) => setPattern(e.currentTarget.value)}
          />
        )}
        <textarea
          ref={field}
          class="field scratchpad-text"
          aria-label="Input"
          placeholder="Input…"
          value={input}
          onInput={(e) => setInput(e.currentTarget.value)}
        />
        <div class="action-row">
          <button type="button" class="btn" aria-keyshortcuts="Control+Enter" title="Esegui (Ctrl+Invio)" onClick={run}>
            Esegui
          </button>
          {(tool === 'base64' || tool === 'url') && (
            <button type="button" class="btn" onClick={() => void show(decode)}>
              Decodifica
            </button>
          )}
        </div>
        {error !== '' && (
          <p class="text-sm text-danger scratchpad-error" role="alert">
            {error}
          </p>
        )}
        <textarea
          class="field scratchpad-text scratchpad-output"
          aria-label="Output"
          placeholder="Output…"
          readOnly
          value={output}
        />
      </div>
    </main>
  );
}
