import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { afterAll, describe, expect, it } from 'vitest';
import { useSessions } from './harness';

// Snippets and layouts exported to a file, the file edited as a person would, then imported
// with its preview; the devhost's file dialog answers the path each test gives it.
const folder = mkdtempSync(join(tmpdir(), 'brumeta-file-transfer-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const session = useSessions();

async function openSection(moduleId: string): Promise<{ page: Page; section: Locator }> {
  await session().bridge.invoke('set_module_enabled', { moduleId, enabled: true });
  const page = await session().open('settings', { height: 900 });
  const card = page.locator(`[data-module="${moduleId}"]`);
  await card.locator('.module-name').click();
  return { page, section: card.locator('.module-body') };
}

const answerDialog = (path: string) => session().bridge.invoke('devhost.file_chooser', { path });

/** Presses a button from the keyboard: focused, then Enter. */
async function press(section: Locator, name: string): Promise<void> {
  const button = section.getByRole('button', { name, exact: true });
  await button.focus();
  await button.press('Enter');
}

describe('snippets and layouts as files against the devhost', () => {
  it('exports the snippets, imports the edited file after its preview, and refuses a bad one by its line', async () => {
    const bridge = session().bridge;
    await bridge.invoke('snippets_create', { input: { trigger: ';a', content: 'uno' } });
    await bridge.invoke('snippets_create', { input: { trigger: ';b', content: 'due\nrighe' } });
    const { page, section } = await openSection('snippet_manager');
    const file = join(folder, 'snippet.txt');

    await answerDialog(file);
    await press(section, 'Esporta…');
    await expect.poll(() => section.locator('.file-transfer-done').textContent()).toBe(`2 snippet esportati in ${file}`);
    const text = readFileSync(file, 'utf8');
    expect(text).toContain(':: ;b\ndue\nrighe\n');

    writeFileSync(file, text.replace('uno', 'UNO') + ':: ;c\ntre\n');
    await answerDialog(file);
    await press(section, 'Importa…');
    const preview = section.getByRole('group', { name: "Anteprima dell'importazione" });
    await expect
      .poll(() => preview.getByRole('status').textContent())
      .toBe(`${file}: 1 nuovo, 1 modificato, 1 invariato. Nessuno snippet viene eliminato.`);
    expect(await section.locator('[data-id]').count()).toBe(2);
    await press(preview, 'Importa');
    await expect.poll(() => section.locator('[data-id] .ellipsis').allTextContents()).toEqual([
      ';a → UNO',
      ';b → due\nrighe',
      ';c → tre',
    ]);

    writeFileSync(file, ':: ;a\nx\n::;d\ny\n');
    await answerDialog(file);
    await press(section, 'Importa…');
    await expect
      .poll(() => section.getByRole('alert').textContent())
      .toBe('snippet.txt, riga 3: dopo "::" va uno spazio e poi il trigger');
    expect(await section.locator('[data-id] .ellipsis').allTextContents()).toContain(';a → UNO');
    await page.context().close();
  });

  it('imports layouts from a hand-written file, exports them back, and refuses a bad line', async () => {
    const { page, section } = await openSection('window_manager');
    const file = join(folder, 'layout.txt');
    writeFileSync(file, '# miei\n:: Lavoro\ngedit | 0 0 960 1080 | Appunti\n\n:: Casa\nfirefox | 10 20 800 600\n');

    await answerDialog(file);
    await press(section, 'Importa…');
    const preview = section.getByRole('group', { name: "Anteprima dell'importazione" });
    await expect
      .poll(() => preview.getByRole('status').textContent())
      .toBe(`${file}: 2 nuovi, 0 modificati, 0 invariati. Nessun layout viene eliminato.`);
    expect(await section.locator('[data-id]').count()).toBe(0);
    await press(preview, 'Importa');
    await expect.poll(async () => (await section.locator('[data-id] .ellipsis').allTextContents()).sort()).toEqual([
      'Casa',
      'Lavoro',
    ]);

    const exported = join(folder, 'esportati.txt');
    await answerDialog(exported);
    await press(section, 'Esporta…');
    await expect.poll(() => section.locator('.file-transfer-done').textContent()).toBe(`2 layout esportati in ${exported}`);
    expect(readFileSync(exported, 'utf8')).toContain(':: Lavoro\ngedit | 0 0 960 1080 | Appunti\n');

    writeFileSync(file, ':: Lavoro\ngedit | 5 0 960 1080 | Appunti\n:: Terzo\nxterm | 1 2 3\n');
    await answerDialog(file);
    await press(section, 'Importa…');
    await expect
      .poll(() => section.getByRole('alert').textContent())
      .toBe('layout.txt, riga 4: la posizione vuole quattro numeri: x y larghezza altezza');
    expect(await section.locator('[data-id]').count()).toBe(2);
    await page.context().close();
  });
});
