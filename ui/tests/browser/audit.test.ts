// axe-core over every view, empty and with content, in both themes: a violation of impact
// "serious" or "critical" under the WCAG 2.1 A and AA rules fails.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useSessions } from './harness';

const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
const THEMES = ['light', 'dark'] as const;
const PNG_BASE64 =
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==';

interface Finding {
  id: string;
  impact: string;
  help: string;
  nodes: string[];
}

const session = useSessions();

/**
 * Runs axe on the page as it is now. A transparent panel shows the desktop behind it; the audit
 * paints the theme's page colour there, the backdrop the panel is drawn for.
 */
async function audit(page: Page): Promise<Finding[]> {
  await page.evaluate((source) => {
    const w = window as unknown as { axe?: unknown };
    if (!w.axe) (0, eval)(source);
    document.body.style.background = 'var(--bg)';
  }, AXE_SOURCE);
  return page.evaluate(async (tags) => {
    const axe = (window as unknown as { axe: { run: (ctx: unknown, opts: unknown) => Promise<any> } }).axe;
    const result = await axe.run(document, { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] });
    return (result.violations as any[]).map((v) => ({
      id: v.id,
      impact: v.impact ?? '',
      help: v.help,
      nodes: (v.nodes as any[]).map((n) => `${(n.target as string[]).join(' ')}: ${n.failureSummary ?? ''}`),
    }));
  }, TAGS);
}

/** Only what fails the suite; the rest is printed so that a reader sees it. */
function blocking(where: string, findings: Finding[]): Finding[] {
  for (const f of findings) console.log(`[audit] ${where}: ${f.impact} ${f.id} — ${f.help}\n  ${f.nodes.join('\n  ')}`);
  return findings.filter((f) => f.impact === 'serious' || f.impact === 'critical');
}

const ALL_MODULES = [
  'window_manager',
  'launcher',
  'clipboard_manager',
  'snippet_manager',
  'shelf',
  'quick_task_capture',
  'pomodoro_timer',
  'emoji_picker',
  'dev_scratchpad',
];

/** Gives every view something to show: entries, items, tasks, snippets, a layout, a session. */
async function populate(): Promise<void> {
  const { bridge } = session();
  for (const id of ALL_MODULES) await bridge.invoke('set_module_enabled', { moduleId: id, enabled: true });
  await bridge.invoke('devhost.clipboard_set', { text: 'testo copiato' });
  await expect
    .poll(async () => (await bridge.invoke<unknown[]>('clipboard_list', { query: { search: '' } })).length)
    .toBe(1);
  await bridge.invoke('devhost.clipboard_set', { png_base64: PNG_BASE64 });
  await expect
    .poll(async () => (await bridge.invoke<unknown[]>('clipboard_list', { query: { search: '' } })).length)
    .toBe(2);
  const [newest] = await bridge.invoke<{ id: number }[]>('clipboard_list', { query: { search: '' } });
  await bridge.invoke('clipboard_toggle_pin', { id: newest!.id, pinned: true });
  await bridge.invoke('shelf_add_text', { text: 'nota parcheggiata' });
  await bridge.invoke('shelf_add_files', { paths: ['/home/u/relazione.pdf'] });
  await bridge.invoke('quick_task_capture', { title: 'Comprare il pane' });
  await bridge.invoke('snippets_create', { input: { trigger: ';ciao', content: 'Ciao a tutti' } });
  await bridge.invoke('wm_save_layout', { name: 'Scrivania' });
  await bridge.invoke('pomodoro_start', { kindStr: 'focus' });
}

/** What each panel shows once a person has used it a little. */
const USE: Record<string, (page: Page) => Promise<void>> = {
  launcher: async (page) => {
    await page.keyboard.type('2+3*4');
    await page.getByRole('option').first().waitFor();
  },
  clipboard: async (page) => {
    await page.locator('.clipboard-entry').nth(1).waitFor();
  },
  shelf: async (page) => {
    await page.locator('.shelf-entry').nth(1).waitFor();
  },
  quick_task: async (page) => {
    await page.locator('.task-line').first().waitFor();
  },
  emoji: async (page) => {
    await page.locator('.emoji-cell').nth(29).waitFor();
  },
  scratchpad: async (page) => {
    await page.locator('textarea').first().fill('{"a":1}');
    await page.keyboard.press('Control+Enter');
    await page.locator('button', { hasText: 'Regex' }).click();
    await page.locator('textarea').first().fill('[');
    await page.locator('input').first().fill('(');
    await page.locator('button', { hasText: 'Esegui' }).click();
    await page.locator('.scratchpad-error').waitFor();
  },
};

/** The audit in each theme; the page switches theme without a reload, as the system's does. */
async function auditBothThemes(page: Page, where: string, found: Record<string, Finding[]>): Promise<void> {
  for (const theme of THEMES) {
    await page.emulateMedia({ colorScheme: theme });
    // Buttons fade to the new theme's colours: the audit reads them once every fade has ended.
    await page.evaluate(() => Promise.all(document.getAnimations().map((a) => a.finished.catch(() => undefined))));
    const bad = blocking(`${where}, ${theme}`, await audit(page));
    if (bad.length) found[`${where}, ${theme}`] = bad;
  }
}

// Every view in turn, each audited twice: far longer than one page's test on a loaded machine.
const AUDIT_TIMEOUT_MS = 300_000;

describe('accessibility audit of every view, light and dark', () => {
  it('finds nothing serious in the empty views', async () => {
    const found: Record<string, Finding[]> = {};
    for (const label of ['settings', ...Object.keys(USE)]) {
      const page = await session().open(label);
      await auditBothThemes(page, `${label} vuoto`, found);
      await page.context().close();
    }
    expect(found).toEqual({});
  }, AUDIT_TIMEOUT_MS);

  it('finds nothing serious in the views with content and every settings section open', async () => {
    await populate();
    const found: Record<string, Finding[]> = {};
    for (const [label, use] of Object.entries(USE)) {
      const page = await session().open(label);
      await use(page);
      await auditBothThemes(page, label, found);
      await page.context().close();
    }
    const page = await session().open('settings');
    const names = page.locator('.module-name');
    await expect.poll(() => names.count()).toBe(ALL_MODULES.length);
    for (let i = 0; i < ALL_MODULES.length; i++) {
      const card = page.locator(`[data-module="${ALL_MODULES[i]}"]`);
      await names.nth(i).click();
      await card.locator('.module-body select').first().waitFor();
      await auditBothThemes(page, `settings ${ALL_MODULES[i]}`, found);
    }
    await page.context().close();
    expect(found).toEqual({});
  }, AUDIT_TIMEOUT_MS);
});
