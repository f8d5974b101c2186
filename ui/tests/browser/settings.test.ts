import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useSessions } from './harness';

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

const session = useSessions();

const card = (page: Page, id: string) => page.locator(`[data-module="${id}"]`);
const switchOf = (page: Page, id: string) => card(page, id).locator(':scope > .row .toggle-track');

async function enableThroughUi(page: Page, id: string): Promise<void> {
  await switchOf(page, id).click();
  await expect.poll(() => switchOf(page, id).getAttribute('data-on')).toBe('true');
}

describe('settings view against the devhost', () => {
  it('shows the nine modules off and the sections on a new database', async () => {
    const page = await session().open('settings');
    await page.waitForSelector('.module-card');
    expect(await page.locator('header h1').textContent()).toBe('brumeta');
    expect(await page.locator('header p').textContent()).toBe('Impostazioni');
    expect(await page.locator('h2').allTextContents()).toEqual(['Moduli', 'Permessi macOS', 'Desktop', 'Avvio']);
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
    // Like Linux, the devhost's system has no screen-recording permission to list.
    expect(await page.locator('[data-kind] > span:first-child').allTextContents()).toEqual(['Accessibility']);
    // The devhost's desktop is an X11 session with a tray: everything works.
    await page.waitForSelector('[data-capability]');
    expect(
      await page.locator('[data-capability]').evaluateAll((els) => els.map((e) => [e.getAttribute('data-capability'), e.getAttribute('data-status')])),
    ).toEqual(
      ['hotkeys', 'panels', 'clipboard_history', 'paste', 'snippet_expansion', 'window_control', 'tray'].map((id) => [id, 'works']),
    );
    expect(await page.locator('[aria-label="Avvio"] .row').textContent()).toContain(
      'Avvia brumeta automaticamente al login',
    );
    await page.context().close();
  });

  it('switches a module on through the UI and the core stores it', async () => {
    const page = await session().open('settings');
    await page.waitForSelector('.module-card');
    await enableThroughUi(page, 'shelf');
    const list = await session().bridge.invoke<ModuleInfo[]>('list_modules');
    expect(list.filter((m) => m.enabled).map((m) => m.id)).toEqual(['shelf']);
    expect(await card(page, 'shelf').locator('.module-name').isEnabled()).toBe(true);

    // Another window sees the change through the event too.
    const other = await session().open('settings');
    await expect.poll(() => switchOf(other, 'shelf').getAttribute('data-on')).toBe('true');
    await switchOf(other, 'shelf').click();
    await expect.poll(() => switchOf(page, 'shelf').getAttribute('data-on')).toBe('false');
    await page.context().close();
    await other.context().close();
  });

  it('sends a hotkey editor change to the core', async () => {
    const page = await session().open('settings');
    await page.waitForSelector('.module-card');
    await enableThroughUi(page, 'shelf');
    await card(page, 'shelf').locator('.module-name').click();
    const section = card(page, 'shelf').locator('.module-body');
    await section.locator('select').waitFor();
    expect(await section.locator('h3').textContent()).toBe('Hotkey di apertura');

    const before = await session().bridge.invoke<HotkeySpec>('shelf_get_hotkey');
    await section.locator('input[name=shift]').check();
    await expect
      .poll(() => session().bridge.invoke<HotkeySpec>('shelf_get_hotkey'))
      .toEqual({ ...before, shift: true });
    await section.locator('select').selectOption('Backquote');
    await expect
      .poll(() => session().bridge.invoke<HotkeySpec>('shelf_get_hotkey'))
      .toEqual({ ...before, shift: true, key: 'Backquote' });
    await page.context().close();
  });

  it('switches start at login and shows the state read back', async () => {
    const page = await session().open('settings');
    const toggle = page.locator('[aria-label="Avvio"] .toggle-track');
    await expect.poll(() => session().bridge.invoke<boolean>('login_item.is_enabled')).toBe(false);
    await toggle.click();
    await expect.poll(() => toggle.getAttribute('data-on')).toBe('true');
    expect(await session().bridge.invoke<boolean>('login_item.is_enabled')).toBe(true);
    await toggle.click();
    await expect.poll(() => toggle.getAttribute('data-on')).toBe('false');
    await page.context().close();
  });
});

describe('launcher section against the devhost', () => {
  it('shows the active label and reads it back after a change', async () => {
    const page = await session().open('settings');
    await page.waitForSelector('.module-card');
    await enableThroughUi(page, 'launcher');
    await card(page, 'launcher').locator('.module-name').click();
    const section = card(page, 'launcher').locator('.module-body');
    const line = section.locator('.launcher-active');
    // On a new database the default Command+Space is free on the fake platform. The line shows
    // "—" until the core's answer arrives.
    await expect
      .poll(() => line.textContent())
      .toBe('Attiva: Cmd+Space (se Cmd+Space è occupato da Spotlight, viene usato Option+Space)');

    await section.locator('input[name=ctrl]').check();
    await expect
      .poll(() => session().bridge.invoke<HotkeySpec>('launcher_get_hotkey'))
      .toEqual({ alt: false, ctrl: true, shift: false, meta: true, key: 'Space' });
    // The label shown is the one the core bound, read back after the change.
    await expect.poll(() => line.textContent()).toContain('Attiva: Ctrl+Cmd+Space (');
    await page.context().close();
  });
});
