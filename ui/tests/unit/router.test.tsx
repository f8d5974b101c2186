import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { settle } from './dom';
import { FakeTransport } from './fakeTransport';

// main.tsx mounts into #root when it is imported; the tests call its mount() themselves.
vi.mock('../../src/transport', async (orig) => ({
  ...(await orig<typeof import('../../src/transport')>()),
  createTransport: () => new FakeTransport(),
}));
const { mount } = await import('../../src/main');

describe('routing by window label', () => {
  let root: HTMLElement | undefined;
  afterEach(() => {
    if (root) render(null, root);
    root?.remove();
  });

  it.each([
    ['settings', 'false', true],
    ['', 'false', true],
    ['anything-else', 'false', true],
    ['scratchpad', 'false', false],
    ['launcher', 'true', false],
    ['clipboard', 'true', false],
    ['shelf', 'true', false],
    ['quick_task', 'true', false],
    ['emoji', 'true', false],
  ])('label %j: transparent %s, settings view %s', async (label, transparent, isSettings) => {
    root = document.createElement('div');
    document.body.appendChild(root);
    const transport = new FakeTransport({}, label);
    await act(() => mount(root!, transport));
    await settle();
    expect(document.documentElement.dataset['transparent']).toBe(transparent);
    expect(root.querySelector('.settings') !== null).toBe(isSettings);
    if (!isSettings) {
      expect(root.querySelector(`[data-view="${label}"]`)).not.toBeNull();
    }
    // Ready goes to the shell once, after the first render and before any answer was needed.
    expect(transport.readyCalls).toHaveLength(1);
  });

  it('reports ready only after the view is in the document', () => {
    root = document.createElement('div');
    document.body.appendChild(root);
    const transport = new FakeTransport();
    let drawn = false;
    transport.ready = () => {
      drawn = root!.querySelector('.settings h1')?.textContent === 'brumeta';
    };
    mount(root, transport);
    expect(drawn).toBe(true);
  });

  // The shell shows a panel's window once its page reports ready, and keys typed from then on
  // must reach the field; the first-typed keys were lost while the focus waited for a paint.
  it.each(['launcher', 'clipboard', 'quick_task', 'emoji'])(
    'the %s field has the focus when the page reports ready',
    (label) => {
      root = document.createElement('div');
      document.body.appendChild(root);
      const transport = new FakeTransport({}, label);
      let focused: Element | null = null;
      transport.ready = () => {
        focused = document.activeElement;
      };
      mount(root, transport);
      expect(focused).not.toBeNull();
      expect(focused).toBe(root.querySelector('input'));
    },
  );
});
