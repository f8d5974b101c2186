import { describe, expect, it } from 'vitest';
import { CommandError } from '../../src/transport';
import { SnippetSection } from '../../src/views/snippets/SnippetSection';
import { triggerProblem } from '../../src/views/snippets/triggerHint';
import { byText, click, mountWith, texts, typeInto } from './dom';
import { FakeTransport } from './fakeTransport';

describe('snippet editor', () => {
  it.each([
    [';sig', false],
    [' ;a-b=c[d\'e\\f,g/h.i]`', false],
    [';Sig', false],
    [';caffè', false],
    ['ß€@#ç', false],
    ['è'.repeat(32), false],
    ['è'.repeat(33), true],
    ['🙂'.repeat(32), false],
    ['a\nb', true],
    ['a\tb', true],
  ])('trigger %j never fires: %s', (trigger, never) => {
    expect(triggerProblem(trigger) !== null).toBe(never);
  });

  it('warns while typing a trigger that cannot fire, and explains a repeated one', async () => {
    const transport = new FakeTransport({
      snippets_create: () => {
        throw new CommandError('UNIQUE constraint failed: snippets.trigger');
      },
    });
    const { root } = await mountWith(transport, <SnippetSection />);
    const trigger = root.querySelector('input[placeholder=";trigger"]')!;
    await typeInto(trigger, ';' + 'firma'.repeat(7));
    expect(texts(root, '.snippet-hint')).toHaveLength(1);
    expect(texts(root, '.snippet-rule')).toEqual([]);
    await typeInto(trigger, ';Firmà');
    expect(texts(root, '.snippet-hint')).toEqual([]);
    expect(texts(root, '.snippet-rule')[0]).toContain('lettere accentate');
    await typeInto(root.querySelector('input[placeholder="Testo espanso…"]'), 'Anna');
    await click(byText(root, 'button', 'Aggiungi'));
    expect(texts(root, '.snippet-error')).toEqual(['Esiste già uno snippet con questo trigger.']);
    await typeInto(trigger, ';firma2');
    expect(texts(root, '.snippet-error')).toEqual([]);
  });

  it('says why expansion is off where the desktop allows none, and follows changes', async () => {
    const row = (status: string, detail: string) => ({ id: 'snippet_expansion', name: 'Espansione', status, detail, lines: [] });
    const wayland = 'Non disponibile in questa sessione Wayland: Wayland non dà a un programma comune i tasti.';
    const transport = new FakeTransport({ get_desktop_capabilities: () => [row('not_possible', wayland)] });
    const { root } = await mountWith(transport, <SnippetSection />);
    expect(texts(root, '.snippet-unavailable')).toEqual([wayland]);
    transport.emit('desktop://capabilities', [row('works', 'Riconosce le abbreviazioni.')]);
    await Promise.resolve();
    expect(texts(root, '.snippet-unavailable')).toEqual([]);
  });

  it('previews an import before writing it, and shows a bad file\'s error', async () => {
    const counts = { new: 2, changed: 1, unchanged: 0 };
    let bad = false;
    const transport = new FakeTransport({
      snippets_list: () => [],
      snippets_export: () => ({ path: '/home/u/snippet.txt', count: 1 }),
      snippets_import_preview: () => {
        if (bad) throw new CommandError('snippet.txt, riga 4: trigger vuoto');
        return { path: '/home/u/snippet.txt', ...counts };
      },
      snippets_import_confirm: () => counts,
      snippets_import_cancel: () => null,
    });
    const { root } = await mountWith(transport, <SnippetSection />);
    await click(byText(root, 'button', 'Esporta…'));
    expect(texts(root, '.file-transfer-done')).toEqual(['1 snippet esportato in /home/u/snippet.txt']);

    await click(byText(root, 'button', 'Importa…'));
    expect(texts(root, '.file-import-preview [role="status"]')).toEqual([
      '/home/u/snippet.txt: 2 nuovi, 1 modificato, 0 invariati. Nessuno snippet viene eliminato.',
    ]);
    expect(transport.count('snippets_import_confirm')).toBe(0);
    const lists = transport.count('snippets_list');
    await click(byText(root, '.file-import-preview button', 'Importa'));
    expect(transport.count('snippets_import_confirm')).toBe(1);
    expect(texts(root, '.file-transfer-done')).toEqual(['Importati: 2 nuovi, 1 modificato, 0 invariati.']);
    expect(transport.count('snippets_list')).toBe(lists + 1);

    await click(byText(root, 'button', 'Importa…'));
    await click(byText(root, 'button', 'Annulla'));
    expect(transport.count('snippets_import_cancel')).toBe(1);
    expect(root.querySelector('.file-import-preview')).toBeNull();

    bad = true;
    await click(byText(root, 'button', 'Importa…'));
    expect(texts(root, '.file-transfer-error')).toEqual(['snippet.txt, riga 4: trigger vuoto']);
    expect(root.querySelector('.file-import-preview')).toBeNull();
  });
});
