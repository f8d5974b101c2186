// Each panel driven with the keyboard alone (no pointer event) against the devhost; what the core
// did is read back from it. Controls are found by their role and accessible name.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useSessions } from './harness';

const session = useSessions();
const ctrlAlt = (key: string) => ({ alt: true, ctrl: true, shift: false, meta: false, key });
const PASTE = { code: 9, command: true, shift: false };

interface ClipboardItem {
  id: number;
  content: string | null;
  pinned: boolean;
}

const history = () =>
  session().bridge.invoke<ClipboardItem[]>('clipboard_list', { query: { search: '' } });
const visible = async (label: string) =>
  (await session().bridge.invoke<Record<string, { visible: boolean }>>('devhost.windows'))[label]!.visible;
/** The accessible name of what a field or list points at with aria-activedescendant. */
const activeName = (page: Page, selector: string) =>
  page.locator(selector).evaluate((el) => {
    const id = el.getAttribute('aria-activedescendant');
    const target = id ? document.getElementById(id) : null;
    return target?.getAttribute('aria-label') ?? target?.textContent?.trim() ?? null;
  });

describe('panels from the keyboard alone', () => {
  it('clipboard: Down and Enter paste the older entry; Ctrl+P pins, Ctrl+D deletes, Ctrl+2 pastes; Tab reaches the buttons', async () => {
    const { bridge } = session();
    await bridge.invoke('set_module_enabled', { moduleId: 'clipboard_manager', enabled: true });
    for (const [i, text] of ['prima', 'seconda', 'terza'].entries()) {
      await bridge.invoke('devhost.clipboard_set', { text });
      await expect.poll(async () => (await history()).length).toBe(i + 1);
    }
    const page = await session().open('clipboard');
    await bridge.invoke('devhost.press', { spec: ctrlAlt('KeyV') });
    const field = page.getByRole('combobox', { name: 'Cerca nello storico degli appunti' });
    await expect.poll(() => field.evaluate((el) => el === document.activeElement)).toBe(true);
    await expect.poll(() => page.getByRole('row').count()).toBe(3);

    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    await expect.poll(() => bridge.invoke('devhost.posted_keys')).toEqual([PASTE]);
    expect((await bridge.invoke<{ text: string }>('devhost.clipboard')).text).toBe('seconda');
    expect(await visible('clipboard')).toBe(false);
    // The paste is copied again as the newest entry.
    await expect.poll(async () => (await history()).map((i) => i.content)).toEqual(['seconda', 'terza', 'seconda', 'prima']);

    // Shown again: the selection starts over at the newest entry.
    await bridge.invoke('devhost.press', { spec: ctrlAlt('KeyV') });
    await expect.poll(() => page.getByRole('row').count()).toBe(4);
    await expect.poll(() => activeName(page, '.clipboard-search')).toBe('seconda');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Control+P');
    await expect.poll(async () => (await history()).find((i) => i.content === 'terza')?.pinned).toBe(true);
    await expect.poll(() => activeName(page, '.clipboard-search')).toBe('terza');
    await page.keyboard.press('Control+D');
    await expect.poll(async () => (await history()).map((i) => i.content)).toEqual(['seconda', 'seconda', 'prima']);
    await expect.poll(() => page.getByRole('row').count()).toBe(3);

    // Tab leaves the field for the first entry's buttons; Space and Enter press them.
    await page.keyboard.press('Tab');
    const pin = page.getByRole('row').first().getByRole('button', { name: 'Fissa' });
    expect(await pin.evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.press('Space');
    await expect.poll(() => pin.getAttribute('aria-pressed')).toBe('true');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await expect.poll(async () => (await history()).map((i) => i.content)).toEqual(['seconda', 'prima']);

    // The deleted entry's button is gone; the keys are back in the field.
    await expect.poll(() => page.getByRole('row').count()).toBe(2);
    await page.keyboard.press('Control+2');
    await expect.poll(() => bridge.invoke('devhost.posted_keys')).toEqual([PASTE, PASTE]);
    expect((await bridge.invoke<{ text: string }>('devhost.clipboard')).text).toBe('prima');
    await page.context().close();
  });

  it('emoji: "razzo" and Enter insert 🚀; the arrows walk the six-column grid', async () => {
    const { bridge } = session();
    await bridge.invoke('set_module_enabled', { moduleId: 'emoji_picker', enabled: true });
    const page = await session().open('emoji');
    await bridge.invoke('devhost.press', { spec: ctrlAlt('KeyE') });
    await expect.poll(() => page.getByRole('option').count()).toBe(30);
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowLeft']) await page.keyboard.press(key);
    // Row 2, column 2 of the table order: 🔥.
    expect(await activeName(page, 'input')).toBe('🔥');
    const field = page.getByRole('combobox', { name: 'Cerca emoji per parola chiave' });
    await field.pressSequentially('razzo');
    await page.keyboard.press('Enter');
    await expect.poll(() => bridge.invoke('devhost.posted_keys')).toEqual([PASTE]);
    expect((await bridge.invoke<{ text: string }>('devhost.clipboard')).text).toBe('🚀');
    expect(await bridge.invoke('emoji_search', { query: 'razzo' })).toEqual([{ emoji: '🚀', use_count: 1 }]);
    expect(await visible('emoji')).toBe(false);
    await page.context().close();
  });

  it('shelf: the list has the focus; Down and Enter reveal a file, Delete removes, Tab reaches "Svuota" and "Chiudi"', async () => {
    const { bridge } = session();
    await bridge.invoke('set_module_enabled', { moduleId: 'shelf', enabled: true });
    await bridge.invoke('shelf_add_files', { paths: ['/home/u/relazione.pdf'] });
    await bridge.invoke('shelf_add_text', { text: 'nota' });
    const page = await session().open('shelf');
    await bridge.invoke('devhost.press', { spec: ctrlAlt('KeyS') });
    const list = page.getByRole('grid', { name: 'Elementi della shelf' });
    await expect.poll(() => list.evaluate((el) => el === document.activeElement)).toBe(true);
    const first = await activeName(page, '.panel-list');
    expect(['Testo nota', 'File relazione.pdf']).toContain(first);

    // Enter on the text entry does nothing; on the file entry it reveals it.
    if (first === 'Testo nota') await page.keyboard.press('Enter');
    await page.keyboard.press(first === 'Testo nota' ? 'ArrowDown' : 'ArrowUp');
    await page.keyboard.press('Enter');
    if (first !== 'Testo nota') {
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
    }
    await expect.poll(() => bridge.invoke('devhost.opened')).toEqual(['reveal:/home/u/relazione.pdf']);

    await page.keyboard.press('Delete');
    await expect.poll(() => page.getByRole('row').count()).toBe(1);
    await page.keyboard.press('Backspace');
    await expect.poll(() => activeName(page, '.panel-list')).toBe('Vuota.');
    expect(await bridge.invoke('shelf_list')).toEqual([]);

    await bridge.invoke('shelf_add_text', { text: 'ancora' });
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    const clear = page.getByRole('button', { name: 'Svuota' });
    expect(await clear.evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.press('Enter');
    await expect.poll(() => bridge.invoke('shelf_list')).toEqual([]);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await expect.poll(() => visible('shelf')).toBe(false);
    await page.context().close();
  });

  it('launcher: the calculator row reads as expression and result; scratchpad: Ctrl+Enter runs the pressed tool', async () => {
    const { bridge } = session();
    await bridge.invoke('set_module_enabled', { moduleId: 'launcher', enabled: true });
    const launcher = await session().open('launcher');
    await launcher.keyboard.type('2+3*4');
    const row = launcher.getByRole('option', { name: '2+3*4 = 14' });
    await row.waitFor();
    expect(await row.getAttribute('aria-selected')).toBe('true');
    expect(await activeName(launcher, 'input')).toBe('2+3*4 = 14');
    await launcher.context().close();

    const page = await session().open('scratchpad');
    await page.keyboard.type('a b&c');
    // Back past "Regex" to "URL".
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    const url = page.getByRole('button', { name: 'URL' });
    expect(await url.evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.press('Space');
    expect(await page.getByRole('group', { name: 'Strumento' }).locator('[aria-pressed=true]').allTextContents()).toEqual(['URL']);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Control+Enter');
    await expect.poll(() => page.getByRole('textbox', { name: 'Output' }).inputValue()).toBe('a%20b%26c');
    await page.context().close();
  });
});
