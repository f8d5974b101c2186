import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, describe, expect, it } from 'vitest';
import { useSessions } from './harness';

// The devhost indexes $HOME: every devhost of this file gets a generated one.
const home = mkdtempSync(join(tmpdir(), 'brumeta-launcher-home-'));
const apps = mkdtempSync(join(tmpdir(), 'brumeta-launcher-apps-'));
const savedHome = process.env['HOME'];
process.env['HOME'] = home;
mkdirSync(join(home, 'Documenti', 'node_modules'), { recursive: true });
for (const name of ['appunti-1.txt', 'Appunti-2.md', 'node_modules/appunti-nascosti.txt']) {
  writeFileSync(join(home, 'Documenti', name), 'x');
}
const terminal = join(apps, 'terminale.desktop');
writeFileSync(terminal, '[Desktop Entry]\nType=Application\nName=Terminale\nExec=true\n');

afterAll(() => {
  if (savedHome === undefined) delete process.env['HOME'];
  else process.env['HOME'] = savedHome;
  rmSync(home, { recursive: true, force: true });
  rmSync(apps, { recursive: true, force: true });
});

const session = useSessions();
const CMD_SPACE = { alt: false, ctrl: false, shift: false, meta: true, key: 'Space' };

interface WindowState {
  visible: boolean;
  focused: boolean;
}

async function showLauncher(): Promise<Page> {
  const { bridge } = session();
  await bridge.invoke('devhost.applications', { apps: [{ name: 'Terminale', path: terminal }] });
  const page = await session().open('launcher');
  await bridge.invoke('set_module_enabled', { moduleId: 'launcher', enabled: true });
  await bridge.invoke('devhost.press', { spec: CMD_SPACE });
  return page;
}

const launcherVisible = async (): Promise<boolean> =>
  (await session().bridge.invoke<Record<string, WindowState>>('devhost.windows'))['launcher']!.visible;

describe('launcher panel against the devhost', () => {
  it('finds files of the generated home, moves with the arrows and opens with Enter', async () => {
    const page = await showLauncher();
    expect(await launcherVisible()).toBe(true);
    const field = page.getByRole('combobox', { name: 'Cerca app e file, calcola, converti' });
    await expect.poll(() => field.evaluate((el) => el === document.activeElement)).toBe(true);

    await field.pressSequentially('APPUNTI');
    // Files come in directory-listing order; the one below node_modules is never indexed.
    await expect
      .poll(async () => (await page.locator('.launcher-row').allTextContents()).sort())
      .toEqual(['📄 Appunti-2.md', '📄 appunti-1.txt'].sort());
    await field.press('ArrowDown');
    await field.press('ArrowDown');
    const second = await page.locator('.launcher-row[data-selected="true"]').textContent();
    await field.press('Enter');

    const name = (second ?? '').replace('📄 ', '');
    await expect.poll(() => session().bridge.invoke<string[]>('devhost.opened')).toEqual([`open:${join(home, 'Documenti', name)}`]);
    await expect.poll(launcherVisible).toBe(false);
  });

  it('shows calculator and conversion results, opens an application, and Escape hides', async () => {
    const page = await showLauncher();
    const field = page.locator('input.launcher-query');
    await field.fill('2^0.5');
    await expect.poll(() => page.locator('.launcher-row').allTextContents()).toEqual(['2^0.5 =1.4142135623730951']);
    await field.fill('10 km in mi');
    await expect.poll(() => page.locator('.launcher-row').allTextContents()).toEqual(['10 km in mi =6.2137 mi']);
    await field.press('Enter');
    await field.fill('termin');
    await expect.poll(() => page.locator('.launcher-row').allTextContents()).toEqual(['Terminale']);
    await page.locator('.launcher-row').first().click();
    await expect.poll(() => session().bridge.invoke<string[]>('devhost.opened')).toEqual([`open:${terminal}`]);
    await expect.poll(launcherVisible).toBe(false);

    await session().bridge.invoke('devhost.press', { spec: CMD_SPACE });
    await expect.poll(() => field.inputValue()).toBe('');
    expect(await page.locator('.launcher-row').count()).toBe(0);
    await field.press('Escape');
    await expect.poll(launcherVisible).toBe(false);
  });

  it('ranks what was opened more often first, and back in alphabetical order once ranking by use is off', async () => {
    const { bridge } = session();
    const named = ['Nota', 'Note', 'Notizie'].map((name) => {
      const path = join(apps, `${name.toLowerCase()}.desktop`);
      writeFileSync(path, `[Desktop Entry]\nType=Application\nName=${name}\nExec=true\n`);
      return { name, path };
    });
    await bridge.invoke('devhost.applications', { apps: named });
    const page = await session().open('launcher');
    await bridge.invoke('set_module_enabled', { moduleId: 'launcher', enabled: true });
    const field = page.locator('input.launcher-query');
    const rows = () => page.locator('.launcher-row').allTextContents();
    await bridge.invoke('devhost.press', { spec: CMD_SPACE });
    await field.fill('not');
    await expect.poll(rows).toEqual(['Nota', 'Note', 'Notizie']);

    // "Notizie" opened twice, "Note" once, from the launcher.
    for (const [name, times] of [['Notizie', 2], ['Note', 1]] as const) {
      for (let i = 0; i < times; ++i) {
        await bridge.invoke('devhost.press', { spec: CMD_SPACE });
        await field.fill(name.toLowerCase());
        await expect.poll(async () => (await rows())[0]).toBe(name);
        await field.press('Enter');
        await expect.poll(launcherVisible).toBe(false);
      }
    }
    await bridge.invoke('devhost.press', { spec: CMD_SPACE });
    await field.fill('not');
    await expect.poll(rows).toEqual(['Notizie', 'Note', 'Nota']);
    await field.fill('nota');
    await expect.poll(rows).toEqual(['Nota']);

    const settings = await session().open('settings');
    await settings.locator('[data-module="launcher"] button.module-name').click();
    const toggle = settings.getByRole('button', { name: 'Ordina i risultati anche per uso' });
    await expect.poll(() => toggle.getAttribute('aria-pressed')).toBe('true');
    await toggle.focus();
    await toggle.press('Space');
    await expect.poll(() => bridge.invoke<boolean>('launcher_get_rank_by_use')).toBe(false);
    await field.fill('not');
    await expect.poll(rows).toEqual(['Nota', 'Note', 'Notizie']);
  });

  it('the settings button rebuilds the indexes in the core', async () => {
    const { bridge } = session();
    await bridge.invoke('set_module_enabled', { moduleId: 'launcher', enabled: true });
    // Switching it on walks the home folder in the background: that walk ends before the file comes.
    expect(await bridge.invoke('devhost.launcher_index')).toBe(true);
    const later = join(home, 'Documenti', 'aggiunto-dopo.txt');
    writeFileSync(later, 'x');
    try {
      expect(await bridge.invoke('launcher_search', { query: 'aggiunto' })).toEqual([]);
      const page = await session().open('settings');
      await page.locator('[data-module="launcher"] button.module-name').click();
      await page.getByRole('button', { name: 'Reindicizza app e file' }).click();
      await expect
        .poll(() => bridge.invoke('launcher_search', { query: 'aggiunto' }))
        .toEqual([{ kind: 'file', name: 'aggiunto-dopo.txt', path: later, is_dir: false }]);
    } finally {
      rmSync(later);
    }
  });
});
