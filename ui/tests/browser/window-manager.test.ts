import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useSessions } from './harness';

interface HotkeySpec {
  alt: boolean;
  ctrl: boolean;
  shift: boolean;
  meta: boolean;
  key: string;
}
interface Frames {
  apps: { pid: number; bundle_id: string; windows: { title: string | null; frame: unknown }[] }[];
}

const session = useSessions();

const card = (page: Page) => page.locator('[data-module="window_manager"]');

async function openSection(page: Page) {
  await page.waitForSelector('.module-card');
  await card(page).locator(':scope > .row .toggle-track').click();
  await expect.poll(() => card(page).locator(':scope > .row .toggle-track').getAttribute('data-on')).toBe('true');
  await card(page).locator('.module-name').click();
  const section = card(page).locator('.module-body');
  await section.locator('.hotkey-row').first().waitFor();
  return section;
}

const desktop = {
  apps: [
    {
      pid: 10,
      bundle_id: 'Editor',
      windows: [
        { title: 'main.cpp', frame: { x: 0, y: 0, w: 720, h: 900 } },
        { title: 'README', frame: { x: 720, y: 0, w: 720, h: 450 } },
      ],
    },
    { pid: 20, bundle_id: 'Terminal', windows: [{ title: 'sh', frame: { x: 100, y: 500, w: 600, h: 300 } }] },
  ],
  focused: [10, 0],
};

describe('window manager section against the devhost', () => {
  it('shows the thirteen action hotkeys and stores a change for its action', async () => {
    const page = await session().open('settings', { height: 1200 });
    const section = await openSection(page);
    expect(await section.locator('.hotkey-row > span').allTextContents()).toEqual([
      'Metà sinistra',
      'Metà destra',
      'Metà superiore',
      'Metà inferiore',
      'Angolo in alto a sinistra',
      'Angolo in alto a destra',
      'Angolo in basso a sinistra',
      'Angolo in basso a destra',
      'Terzo sinistro',
      'Terzo centrale',
      'Terzo destro',
      'Massimizza',
      'Cicla finestre stessa app',
    ]);
    await section.locator('[data-action="maximize"] input[name=shift]').check();
    const maximize = async () => {
      const list = await session().bridge.invoke<{ action: string; hotkey: HotkeySpec }[]>('wm_list_hotkeys');
      return list.find((h) => h.action === 'maximize')?.hotkey;
    };
    await expect.poll(maximize).toEqual({ alt: true, ctrl: true, shift: true, meta: false, key: 'Enter' });
    // The new combination drives the action on the fake desktop.
    await session().bridge.invoke('devhost.ax', { ...desktop, display: { x: 0, y: 0, w: 1440, h: 900 } });
    await session().bridge.invoke('devhost.press', { spec: { alt: true, ctrl: true, shift: true, meta: false, key: 'Enter' } });
    const frames = await session().bridge.invoke<Frames>('devhost.ax_frames');
    expect(frames.apps[0]!.windows[0]!.frame).toEqual({ x: 0, y: 0, w: 1440, h: 900 });
    await page.context().close();
  });

  it('saves, applies and deletes a layout, and shows a refused apply', async () => {
    const page = await session().open('settings', { height: 1200 });
    const section = await openSection(page);
    await session().bridge.invoke('devhost.ax', desktop);
    await section.locator('input[placeholder="Nome layout…"]').fill('  Lavoro  ');
    await section.locator('button', { hasText: 'Salva attuale' }).click();
    const row = section.locator('[data-id]');
    await expect.poll(() => row.allTextContents()).toEqual([expect.stringContaining('Lavoro')]);

    // Windows moved elsewhere, then restored by the button.
    const moved = structuredClone(desktop);
    for (const app of moved.apps) for (const w of app.windows) w.frame = { x: 5, y: 5, w: 50, h: 50 };
    await session().bridge.invoke('devhost.ax', moved);
    await row.locator('button', { hasText: 'Applica' }).click();
    await expect
      .poll(async () => (await session().bridge.invoke<Frames>('devhost.ax_frames')).apps.map((a) => a.windows))
      .toEqual(desktop.apps.map((a) => a.windows));

    // Deleted meanwhile by another window: the apply is refused and the text shown.
    const id = Number(await row.getAttribute('data-id'));
    await session().bridge.invoke('wm_delete_layout', { id });
    await row.locator('button', { hasText: 'Applica' }).click();
    await expect.poll(() => section.locator('.wm-error').textContent()).toBe(`nessun layout con id ${id}`);

    await row.locator('button', { hasText: 'Elimina' }).click();
    await expect.poll(() => section.locator('.list p').allTextContents()).toEqual(['Nessun layout salvato.']);
    expect(await section.locator('.wm-error').count()).toBe(0);
    await page.context().close();
  });

  it('marks the hotkeys another application holds and names the window manager that keeps them', async () => {
    const ctrlAlt = (key: string) => ({ alt: true, ctrl: true, shift: false, meta: false, key });
    await session().bridge.invoke('devhost.occupy', { spec: ctrlAlt('ArrowLeft') });
    await session().bridge.invoke('devhost.occupy', { spec: ctrlAlt('ArrowRight') });
    await session().bridge.invoke('devhost.session', { wayland: false, window_manager: 'Xfwm4' });
    const page = await session().open('settings', { height: 1200 });
    const section = await openSection(page);
    const note = (action: string) => section.locator(`[data-action="${action}"] .hotkey-state`);
    await expect.poll(() => note('left_half').textContent()).toBe("in uso da un'altra applicazione");
    expect(await note('right_half').textContent()).toBe("in uso da un'altra applicazione");
    expect(await note('top_half').count()).toBe(0);
    // The module list and the desktop's note come from answers of their own.
    await expect.poll(() => card(page).locator('.module-hotkey-off').textContent()).toBe('2 hotkey non attive');
    await expect
      .poll(() => section.locator('.wm-desktop-note').textContent())
      .toBe('Xfwm4 usa Ctrl+Alt+frecce per cambiare spazio di lavoro: scegli altri tasti per quelle scorciatoie.');

    // Another combination for the left half: in force at once, and the mark follows.
    await section.locator('[data-action="left_half"] input[name=shift]').check();
    await expect.poll(() => note('left_half').count()).toBe(0);
    await expect.poll(() => card(page).locator('.module-hotkey-off').textContent()).toBe('hotkey non attiva');
    await page.context().close();
  });
});
