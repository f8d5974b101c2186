import { render } from 'preact';
import { act } from 'preact/test-utils';
import type { ComponentChildren } from 'preact';
import { vi } from 'vitest';
import { TransportContext } from '../../src/context';
import type { Transport } from '../../src/transport';
import { detailsById, ModuleDetailsContext } from '../../src/views/settings/moduleDetails';
import { MODULE_DETAILS } from './fakeTransport';

/** Lets pending promise callbacks and the effects they schedule run. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) {
    await act(async () => {
      await Promise.resolve();
    });
  }
}

/** Advances fake timers by `ms`, running the callbacks and the renders they cause. */
export async function advance(ms: number): Promise<void> {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
  await settle();
}

export interface Mounted {
  root: HTMLElement;
  unmount(): void;
}

export async function mountWith(transport: Transport, ui: ComponentChildren): Promise<Mounted> {
  const root = document.createElement('div');
  document.body.appendChild(root);
  await act(() => {
    render(
      <TransportContext.Provider value={transport}>
        <ModuleDetailsContext.Provider value={detailsById(MODULE_DETAILS)}>{ui}</ModuleDetailsContext.Provider>
      </TransportContext.Provider>,
      root,
    );
  });
  await settle();
  return {
    root,
    unmount: () => {
      render(null, root);
      root.remove();
    },
  };
}

/** The element matching `selector` whose text content equals `text` (trimmed). */
export function byText<E extends Element = HTMLElement>(scope: ParentNode, selector: string, text: string): E {
  const found = [...scope.querySelectorAll<E>(selector)].find((e) => e.textContent?.trim() === text);
  if (!found) throw new Error(`nessun ${selector} con il testo "${text}"`);
  return found;
}

export function texts(scope: ParentNode, selector: string): string[] {
  return [...scope.querySelectorAll(selector)].map((e) => (e.textContent ?? '').trim());
}

export async function click(el: Element | null): Promise<void> {
  if (!el) throw new Error('elemento mancante');
  await act(() => {
    (el as HTMLElement).click();
  });
  await settle();
}

/** Types `value` into a field and fires input (and change, when `commit`). */
export async function typeInto(el: Element | null, value: string, commit = false): Promise<void> {
  if (!el) throw new Error('campo mancante');
  const input = el as HTMLInputElement;
  await act(() => {
    input.value = value;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    if (commit) input.dispatchEvent(new Event('change', { bubbles: true }));
  });
  await settle();
}

export async function setChecked(el: Element | null, checked: boolean): Promise<void> {
  const input = el as HTMLInputElement;
  await act(() => {
    input.checked = checked;
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
  await settle();
}

export async function choose(el: Element | null, value: string): Promise<void> {
  const select = el as HTMLSelectElement;
  await act(() => {
    select.value = value;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });
  await settle();
}
