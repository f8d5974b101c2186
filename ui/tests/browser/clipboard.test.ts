import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useSessions } from './harness';

interface ClipboardItem {
  id: number;
  kind: string;
  content: string | null;
  image_path: string | null;
  pinned: boolean;
}

// A 1×1 transparent PNG.
const PNG_BASE64 =
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==';

const session = useSessions();

async function list(): Promise<ClipboardItem[]> {
  return session().bridge.invoke<ClipboardItem[]>('clipboard_list', { query: { search: '' } });
}

/** Another application copies; waits until the poller has recorded `count` entries. */
async function copy(item: Record<string, unknown>, count: number): Promise<void> {
  await session().bridge.invoke('devhost.clipboard_set', item);
  await expect.poll(async () => (await list()).length, { timeout: 5000 }).toBe(count);
}

const entries = (page: Page) => page.locator('.clipboard-entry');

describe('clipboard panel against the devhost', () => {
  it('shows what was copied, pins, deletes and pastes', async () => {
    const bridge = session().bridge;
    await bridge.invoke('set_module_enabled', { moduleId: 'clipboard_manager', enabled: true });
    await copy({ text: 'prima' }, 1);
    await copy({ text: 'password', types: ['UTF8_STRING', 'x-kde-passwordManagerHint'] }, 1);
    await copy({ png_base64: PNG_BASE64 }, 2);
    await copy({ text: 'seconda' }, 3);

    const page = await session().open('clipboard');
    await expect.poll(() => entries(page).count()).toBe(3);
    expect(await page.locator('.clipboard-content').allTextContents()).toEqual(['seconda', '', 'prima']);
    const image = page.locator('.clipboard-image');
    await expect.poll(() => image.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(1);

    await page.locator('.clipboard-search').fill('prim');
    await expect.poll(() => page.locator('.clipboard-content').allTextContents()).toEqual(['prima']);
    await page.locator('.clipboard-entry .clipboard-pin').click();
    await expect.poll(async () => (await list()).find((i) => i.content === 'prima')?.pinned).toBe(true);
    await page.locator('.clipboard-search').fill('');
    await expect.poll(() => page.locator('.clipboard-content').allTextContents()).toEqual(['prima', 'seconda', '']);
    expect(await page.locator('[data-pinned="true"]').count()).toBe(1);

    await entries(page).nth(2).locator('.clipboard-delete').click();
    await expect.poll(() => entries(page).count()).toBe(2);
    expect(await bridge.invoke('devhost.posted_keys')).toEqual([]);

    await entries(page).nth(1).click();
    await expect.poll(() => bridge.invoke('devhost.posted_keys')).toEqual([{ code: 9, command: true, shift: false }]);
    expect(((await bridge.invoke('devhost.clipboard')) as { text: string }).text).toBe('seconda');
    await page.context().close();
  });

  it('queues entries with Shift+Enter, pastes them in order with Enter, keeps them on Escape and empties them', async () => {
    const bridge = session().bridge;
    await bridge.invoke('set_module_enabled', { moduleId: 'clipboard_manager', enabled: true });
    for (const [i, text] of ['uno', 'due', 'tre'].entries()) await copy({ text }, i + 1);
    const page = await session().open('clipboard');
    const show = () => bridge.invoke('devhost.press', { spec: { alt: true, ctrl: true, shift: false, meta: false, key: 'KeyV' } });
    const visible = async () =>
      (await bridge.invoke<Record<string, { visible: boolean }>>('devhost.windows'))['clipboard']!.visible;
    await show();
    const field = page.getByRole('combobox', { name: 'Cerca nello storico degli appunti' });
    await expect.poll(() => field.evaluate((el) => el === document.activeElement)).toBe(true);
    await expect.poll(() => page.locator('.clipboard-content').allTextContents()).toEqual(['tre', 'due', 'uno']);

    // Queued in an order unlike the history's: uno, tre, due.
    await field.press('ArrowDown');
    await field.press('ArrowDown');
    await field.press('Shift+Enter');
    await field.press('ArrowUp');
    await field.press('ArrowUp');
    await field.press('Shift+Enter');
    await field.press('ArrowDown');
    await field.press('Shift+Enter');
    const queue = page.getByRole('region', { name: 'Coda da incollare' });
    await expect.poll(() => queue.locator('li').allTextContents()).toEqual(['uno', 'tre', 'due']);
    expect(await page.getByRole('status').first().textContent()).toBe('3 voci in coda: Invio incolla la prossima');
    expect(await bridge.invoke('devhost.posted_keys')).toEqual([]);

    await field.press('Escape');
    await expect.poll(visible).toBe(false);
    await show();
    await expect.poll(() => queue.locator('li').allTextContents()).toEqual(['uno', 'tre', 'due']);

    for (const expected of ['uno', 'tre']) {
      await field.press('Enter');
      await expect.poll(async () => ((await bridge.invoke('devhost.clipboard')) as { text: string }).text).toBe(expected);
      await expect.poll(visible).toBe(false);
      await show();
    }
    await expect.poll(() => (bridge.invoke<unknown[]>('devhost.posted_keys')).then((k) => k.length)).toBe(2);
    await expect.poll(() => queue.locator('li').allTextContents()).toEqual(['due']);
    expect(await page.getByRole('status').first().textContent()).toBe('1 voce in coda: Invio incolla la prossima');

    await field.press('Control+k');
    await expect.poll(() => page.locator('.clipboard-queue').count()).toBe(0);
    await field.press('Shift+Enter');
    await expect.poll(() => queue.locator('li').count()).toBe(1);
    await queue.getByRole('button', { name: 'Svuota coda' }).click();
    await expect.poll(() => page.locator('.clipboard-queue').count()).toBe(0);
    expect(await bridge.invoke('clipboard_queue_list')).toEqual([]);
    await page.context().close();
  });

  it('says the history is empty', async () => {
    const page = await session().open('clipboard');
    await page.waitForSelector('.clipboard-empty');
    expect(await page.locator('.clipboard-empty').textContent()).toBe('Storico vuoto.');
    await page.context().close();
  });
});

describe('clipboard and snippet sections against the devhost', () => {
  const card = (page: Page, id: string) => page.locator(`[data-module="${id}"]`);

  it('sets the history limit, which the core clamps', async () => {
    const bridge = session().bridge;
    await bridge.invoke('set_module_enabled', { moduleId: 'clipboard_manager', enabled: true });
    const page = await session().open('settings');
    await card(page, 'clipboard_manager').locator('.module-name').click();
    const field = card(page, 'clipboard_manager').locator('input[type=number]');
    await expect.poll(() => field.inputValue()).toBe('200');
    await field.fill('3');
    await field.press('Enter');
    await expect.poll(() => bridge.invoke<number>('clipboard_get_max_items')).toBe(10);
    await page.context().close();
  });

  it('adds a snippet that then expands, refuses a repeated trigger and deletes', async () => {
    const bridge = session().bridge;
    await bridge.invoke('set_module_enabled', { moduleId: 'snippet_manager', enabled: true });
    const page = await session().open('settings');
    await card(page, 'snippet_manager').locator('.module-name').click();
    const section = card(page, 'snippet_manager').locator('.module-body');
    await section.locator('input[placeholder=";trigger"]').fill(';sig');
    await section.locator('input[placeholder="Testo espanso…"]').fill('Cordiali saluti');
    await section.locator('button', { hasText: 'Aggiungi' }).click();
    await expect.poll(() => section.locator('[data-id] .ellipsis').allTextContents()).toEqual([';sig → Cordiali saluti']);

    // Typed as the key stream reports it: the characters of the layout in use.
    await bridge.invoke('devhost.type', { keys: [';sig'] });
    expect(await bridge.invoke('devhost.posted_keys')).toEqual([
      ...Array(4).fill({ code: 51, command: false, shift: false }),
      { code: 9, command: true, shift: false },
    ]);
    expect(((await bridge.invoke('devhost.clipboard')) as { text: string }).text).toBe('Cordiali saluti');

    await section.locator('input[placeholder=";trigger"]').fill(';sig');
    await section.locator('input[placeholder="Testo espanso…"]').fill('altro');
    await section.locator('button', { hasText: 'Aggiungi' }).click();
    await expect
      .poll(() => section.locator('.snippet-error').textContent())
      .toBe('Esiste già uno snippet con questo trigger.');

    await section.locator('button', { hasText: 'Elimina' }).click();
    await expect.poll(() => section.locator('.list p').textContent()).toBe('Nessuno snippet ancora.');
    await page.context().close();
  });
});
