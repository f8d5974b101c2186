import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSession, type Session } from './harness';

interface ModuleInfo {
  id: string;
  enabled: boolean;
}
interface HotkeySpec {
  alt: boolean;
  ctrl: boolean;
  shift: boolean;
  meta: boolean;
  key: string;
}

const SHOTS = join(import.meta.dirname, '../../test-output');

let session: Session;
beforeAll(async () => {
  session = await startSession();
});
afterAll(async () => {
  await session?.close();
});

const card = (page: Page, id: string) => page.locator(`[data-module="${id}"]`);
const switchOf = (page: Page, id: string) => card(page, id).locator('.module-card > .row .toggle-track, .row .toggle-track').first();

async function enableThroughUi(page: Page, id: string): Promise<void> {
  await switchOf(page, id).click();
  await expect.poll(() => switchOf(page, id).getAttribute('data-on')).toBe('true');
}

describe('settings view against the devhost', () => {
  it('shows the nine modules off and the sections on a new database', async () => {
    const page = await session.open('settings');
    await page.waitForSelector('.module-card');
    expect(await page.locator('header h1').textContent()).toBe('brumeta');
    expect(await page.locator('header p').textContent()).toBe('Impostazioni');
    expect(await page.locator('h2').allTextContents()).toEqual(['Moduli', 'Permessi macOS', 'Avvio']);
    expect(await page.locator('.module-name').allTextContents()).toEqual([
      'Window Manager',
      'Launcher',
      'Clipboard Manager',
      'Snippet Manager',
      'Shelf',
      'Quick Task Capture',
      'Pomodoro Timer',
      'Emoji & Simboli',
      'Dev Scratchpad',
    ]);
    expect(await page.locator('.module-card .toggle-track').evaluateAll((els) => els.map((e) => e.getAttribute('data-on')))).toEqual(
      Array(9).fill('false'),
    );
    expect(await page.locator('.module-name:disabled').count()).toBe(9);
    await page.waitForSelector('[data-kind]');
    expect(await page.locator('[data-kind] > span:first-child').allTextContents()).toEqual([
      'Accessibility',
      'Registrazione schermo',
    ]);
    expect(await page.locator('[aria-label="Avvio"] .row').textContent()).toContain(
      'Avvia brumeta automaticamente al login',
    );
    await page.context().close();
  });

  it('switches a module on through the UI and the core stores it', async () => {
    const page = await session.open('settings');
    await page.waitForSelector('.module-card');
    await enableThroughUi(page, 'shelf');
    const list = await session.bridge.invoke<ModuleInfo[]>('list_modules');
    expect(list.filter((m) => m.enabled).map((m) => m.id)).toEqual(['shelf']);
    expect(await card(page, 'shelf').locator('.module-name').isEnabled()).toBe(true);

    // Another window sees the change through the event too.
    const other = await session.open('settings');
    await expect.poll(() => switchOf(other, 'shelf').getAttribute('data-on')).toBe('true');
    await switchOf(other, 'shelf').click();
    await expect.poll(() => switchOf(page, 'shelf').getAttribute('data-on')).toBe('false');
    await page.context().close();
    await other.context().close();
  });

  it('sends a hotkey editor change to the core', async () => {
    const page = await session.open('settings');
    await page.waitForSelector('.module-card');
    await enableThroughUi(page, 'shelf');
    await card(page, 'shelf').locator('.module-name').click();
    const section = card(page, 'shelf').locator('.module-body');
    await section.locator('select').waitFor();
    expect(await section.locator('h3').textContent()).toBe('Hotkey di apertura');

    const before = await session.bridge.invoke<HotkeySpec>('shelf_get_hotkey');
    await section.locator('input[name=shift]').check();
    await expect
      .poll(() => session.bridge.invoke<HotkeySpec>('shelf_get_hotkey'))
      .toEqual({ ...before, shift: true });
    await section.locator('select').selectOption('Backquote');
    await expect
      .poll(() => session.bridge.invoke<HotkeySpec>('shelf_get_hotkey'))
      .toEqual({ ...before, shift: true, key: 'Backquote' });
    await page.context().close();
  });

  it('switches start at login and shows the state read back', async () => {
    const page = await session.open('settings');
    const toggle = page.locator('[aria-label="Avvio"] .toggle-track');
    await expect.poll(() => session.bridge.invoke<boolean>('login_item.is_enabled')).toBe(false);
    await toggle.click();
    await expect.poll(() => toggle.getAttribute('data-on')).toBe('true');
    expect(await session.bridge.invoke<boolean>('login_item.is_enabled')).toBe(true);
    await toggle.click();
    await expect.poll(() => toggle.getAttribute('data-on')).toBe('false');
    await page.context().close();
  });
});

describe('document and theme', () => {
  it.each([
    ['settings', 'false', 'rgb(244, 245, 250)'],
    ['whatever', 'false', 'rgb(244, 245, 250)'],
    ['scratchpad', 'false', 'rgb(244, 245, 250)'],
    ['launcher', 'true', 'rgba(0, 0, 0, 0)'],
    ['emoji', 'true', 'rgba(0, 0, 0, 0)'],
  ])('label %s: data-transparent %s, body background %s', async (label, transparent, bg) => {
    const page = await session.open(label);
    expect(await page.title()).toBe('brumeta');
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('en');
    expect(await page.evaluate(() => document.documentElement.dataset['transparent'])).toBe(transparent);
    expect(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe(bg);
    await page.context().close();
  });

  it('loads exactly one script and one style sheet', async () => {
    const page = await session.open('settings');
    const assets = await page.evaluate(() =>
      performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname).filter((p) => p.startsWith('/assets/')),
    );
    expect(assets.sort()).toEqual(['/assets/index.css', '/assets/index.js']);
    await page.context().close();
  });

  it('switches every colour to dark without a reload', async () => {
    const page = await session.open('settings');
    const colours = () =>
      page.evaluate(() => {
        const s = getComputedStyle(document.documentElement);
        return ['--bg', '--text', '--accent', '--danger'].map((p) => s.getPropertyValue(p).trim());
      });
    expect(await colours()).toEqual(['#f4f5fa', '#15171c', '#6a5cff', '#e0453c']);
    await page.evaluate(() => ((window as unknown as { marker: number }).marker = 1));
    await page.emulateMedia({ colorScheme: 'dark' });
    expect(await colours()).toEqual(['#0b0c10', '#eef0f5', '#8b7fff', '#ff6b61']);
    expect(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe('rgb(11, 12, 16)');
    expect(await page.evaluate(() => (window as unknown as { marker?: number }).marker)).toBe(1);
    await page.context().close();
  });
});

describe('screenshots', () => {
  it.each(['light', 'dark'] as const)('%s theme, a module expanded', async (scheme) => {
    await mkdir(SHOTS, { recursive: true });
    const page = await session.open('settings', { colorScheme: scheme, height: 1100 });
    await page.waitForSelector('.module-card');
    const id = 'snippet_manager';
    if ((await switchOf(page, id).getAttribute('data-on')) !== 'true') await enableThroughUi(page, id);
    await card(page, id).locator('.module-name').click();
    await card(page, id).locator('.module-body select').waitFor();
    await page.screenshot({ path: join(SHOTS, `settings-${scheme}.png`) });
    await page.setViewportSize({ width: 760, height: 560 });
    await page.screenshot({ path: join(SHOTS, `settings-${scheme}-window.png`) });
    await page.context().close();
  });
});
