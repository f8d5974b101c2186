import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useSessions } from './harness';

const session = useSessions();

const ctrlAlt = (key: string) => ({ alt: true, ctrl: true, shift: false, meta: false, key });

describe('scratchpad view against the devhost', () => {
  it('runs the regex and JSON tools through the core', async () => {
    const page = await session().open('scratchpad');
    const output = page.locator('.scratchpad-output');
    await page.locator('button', { hasText: 'Regex' }).click();
    await page.fill('input[placeholder="Pattern regex…"]', 'a');
    await page.fill('textarea[placeholder="Input…"]', 'banana');
    await page.locator('button', { hasText: 'Esegui' }).click();
    await expect.poll(() => output.inputValue()).toBe('[1-2] a\n[3-4] a\n[5-6] a');

    await page.locator('button', { hasText: 'JSON' }).click();
    expect(await output.inputValue()).toBe('');
    await page.fill('textarea[placeholder="Input…"]', '{"b":1,"a":[1,2],"c":{}}');
    await page.locator('button', { hasText: 'Esegui' }).click();
    await expect.poll(() => output.inputValue()).toBe('{\n  "a": [\n    1,\n    2\n  ],\n  "b": 1,\n  "c": {}\n}');
    await page.fill('textarea[placeholder="Input…"]', '[1,2,]');
    await page.locator('button', { hasText: 'Esegui' }).click();
    await page.locator('.scratchpad-error').waitFor();
    expect(await page.locator('.scratchpad-error').textContent()).toContain('parse error');
    expect(await output.inputValue()).toContain('"a": [');
    // The error is painted in the danger colour (its shade for text).
    const [shownColour, dangerColour] = await page.evaluate(() => {
      const p = document.querySelector('.scratchpad-error') as HTMLElement;
      const probe = document.createElement('span');
      probe.style.color = 'var(--text-danger)';
      document.body.appendChild(probe);
      const danger = getComputedStyle(probe).color;
      probe.remove();
      return [getComputedStyle(p).color, danger];
    });
    expect(shownColour).toBe(dangerColour);
    await page.context().close();
  });
});

describe('emoji view against the devhost', () => {
  it('ranks a used symbol first after the panel is shown again', async () => {
    await session().bridge.invoke('set_module_enabled', { moduleId: 'emoji_picker', enabled: true });
    const page = await session().open('emoji');
    const cells = page.locator('.emoji-cell');
    await expect.poll(() => cells.count()).toBe(30);
    await page.fill('input', 'LOVE');
    await expect.poll(() => cells.allTextContents()).toEqual(['😍', '❤️']);
    await cells.nth(1).click();
    await expect
      .poll(() => session().bridge.invoke('emoji_search', { query: 'love' }))
      .toEqual([
        { emoji: '❤️', use_count: 1 },
        { emoji: '😍', use_count: 0 },
      ]);
    // The hotkey shows the panel, whose view empties the query and searches again.
    await session().bridge.invoke('devhost.press', { spec: ctrlAlt('KeyE') });
    await expect.poll(() => page.inputValue('input')).toBe('');
    await expect.poll(() => cells.first().textContent()).toBe('❤️');
    await page.context().close();
  });
});

describe('quick task view against the devhost', () => {
  it('sends a task, lists it, and keeps the text when the store fails', async () => {
    const page = await session().open('quick_task');
    const field = page.locator('input');
    await field.fill('  compra "latte" due:domani +casa ');
    await field.press('Enter');
    await expect.poll(() => field.inputValue()).toBe('');
    expect(await session().bridge.invoke('devhost.tasks')).toEqual(['compra "latte" due:domani +casa']);
    await expect.poll(() => page.locator('.task-line').allTextContents()).toEqual(['compra "latte" due:domani +casa']);

    await session().bridge.invoke('devhost.task_failure', { error: 'task ha restituito un errore' });
    await field.fill('non arriva');
    const refused = page.waitForEvent('console', (m) => m.text().includes('quick_task_capture'));
    await field.press('Enter');
    await refused;
    expect(await field.inputValue()).toBe('non arriva');
    const recent = await session().bridge.invoke<unknown[]>('quick_task_recent');
    expect(recent).toHaveLength(1);
    await page.context().close();
  });
});

async function dropFiles(page: Page, paths: string[]): Promise<void> {
  await page.evaluate((p) => window.dispatchEvent(new CustomEvent('brumeta:drop', { detail: { paths: p } })), paths);
}

describe('shelf view against the devhost', () => {
  it('lists dropped files by name, reveals, removes and clears', async () => {
    // Each entry a second after the one before, on a clock the test sets: newest first.
    const at = 1_900_000_000;
    await session().bridge.invoke('devhost.shelf_clock', { seconds: at });
    await session().bridge.invoke('shelf_add_text', { text: 'testo parcheggiato' });
    const page = await session().open('shelf');
    const names = page.locator('.shelf-entry-name');
    await expect.poll(() => names.allTextContents()).toEqual(['📝 testo parcheggiato']);
    await session().bridge.invoke('devhost.shelf_clock', { seconds: at + 1 });
    await dropFiles(page, ['/home/u/a.txt']);
    await expect.poll(() => names.count()).toBe(2);
    await session().bridge.invoke('devhost.shelf_clock', { seconds: at + 2 });
    await dropFiles(page, ['/home/u/dir/-b "c".pdf']);
    await expect.poll(() => names.count()).toBe(3);
    await session().bridge.invoke('devhost.shelf_clock', { seconds: null });
    expect(await names.allTextContents()).toEqual(['📄 -b "c".pdf', '📄 a.txt', '📝 testo parcheggiato']);

    await names.filter({ hasText: 'a.txt' }).click();
    await names.filter({ hasText: 'testo' }).click();
    await expect.poll(() => session().bridge.invoke('devhost.opened')).toEqual(['reveal:/home/u/a.txt']);

    await page.locator('.shelf-entry', { hasText: 'a.txt' }).locator('.shelf-remove').click();
    await expect.poll(() => names.count()).toBe(2);
    await page.locator('button', { hasText: 'Svuota' }).click();
    await page.locator('.panel-empty', { hasText: 'Vuota.' }).waitFor();
    await page.context().close();
  });
});

describe('pomodoro section against the devhost', () => {
  it('starts, counts down, completes and stops sessions', async () => {
    const page = await session().open('settings');
    await page.waitForSelector('.module-card');
    const card = page.locator('[data-module="pomodoro_timer"]');
    await card.locator(':scope > .row .toggle-track').click();
    await expect.poll(() => card.locator(':scope > .row .toggle-track').getAttribute('data-on')).toBe('true');
    await card.locator('.module-name').click();
    const stats = card.locator('.pomodoro-stats');
    await stats.waitFor();
    expect(await stats.textContent()).toBe('Sessioni completate — oggi: 0, ultimi 7 giorni: 0');

    // A focus length of 0 minutes gives a one-second session that the core's ticker completes.
    await card.locator('input[name=focus]').fill('0');
    await expect
      .poll(() => session().bridge.invoke('pomodoro_get_settings'))
      .toEqual({ focus_minutes: 0, break_minutes: 5 });
    await card.locator('button', { hasText: 'Avvia focus' }).click();
    await expect.poll(() => stats.textContent(), { timeout: 10000 }).toBe(
      'Sessioni completate — oggi: 1, ultimi 7 giorni: 1',
    );
    expect(await session().bridge.invoke('devhost.notifications')).toEqual([
      { title: 'brumeta', body: 'Sessione di focus completata. Tempo di una pausa.' },
    ]);

    await card.locator('button', { hasText: 'Avvia pausa' }).click();
    const remaining = card.locator('.pomodoro-remaining');
    await remaining.waitFor();
    expect(await remaining.textContent()).toMatch(/^☕ [45]:\d\d$/);
    await expect.poll(async () => ((await session().bridge.invoke('devhost.tray')) as { title: string | null }).title).toMatch(
      /^☕ 0[45]:\d\d$/,
    );
    await card.locator('button', { hasText: 'Ferma' }).click();
    await card.locator('button', { hasText: 'Avvia focus' }).waitFor();
    expect(await session().bridge.invoke('pomodoro_status')).toEqual({ running: false, kind: null, remaining_secs: 0 });
    await page.context().close();
  });
});
