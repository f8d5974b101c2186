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
});
