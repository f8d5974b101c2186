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

const IMPLICIT_ROLES: Record<string, string> = { button: 'button', textarea: 'textbox', select: 'combobox', ul: 'list', li: 'listitem', img: 'img' };

function roleOf(el: Element): string | null {
  const explicit = el.getAttribute('role');
  if (explicit) return explicit;
  const tag = el.tagName.toLowerCase();
  if (tag === 'input') {
    const type = (el.getAttribute('type') ?? 'text').toLowerCase();
    return type === 'checkbox' ? 'checkbox' : type === 'number' ? 'spinbutton' : 'textbox';
  }
  return IMPLICIT_ROLES[tag] ?? null;
}

/**
 * The accessible name as a screen reader would get it for the controls of these views: aria-label,
 * aria-labelledby, a wrapping or pointing label, an image's alt, else the text content.
 * A placeholder or a title is not a name here.
 */
export function nameOf(el: Element): string {
  const label = el.getAttribute('aria-label');
  if (label) return label.trim();
  const by = el.getAttribute('aria-labelledby');
  if (by) return by.split(/\s+/).map((id) => el.ownerDocument.getElementById(id)?.textContent ?? '').join(' ').trim();
  if (el.tagName === 'IMG') return (el.getAttribute('alt') ?? '').trim();
  if (el.matches('input, select, textarea')) {
    const id = el.getAttribute('id');
    const pointing = id ? el.ownerDocument.querySelector(`label[for="${id}"]`) : null;
    return (pointing ?? el.closest('label'))?.textContent?.trim() ?? '';
  }
  return (el.textContent ?? '').trim();
}

/** Every element of `role` (explicit or implicit), with accessible name `name` when given. */
export function allByRole<E extends Element = HTMLElement>(scope: ParentNode, role: string, name?: string | RegExp): E[] {
  return [...scope.querySelectorAll<E>('*')].filter((el) => {
    if (roleOf(el) !== role) return false;
    if (name === undefined) return true;
    const n = nameOf(el);
    return typeof name === 'string' ? n === name : name.test(n);
  });
}

/** The one element of `role` named `name`; throws when there is none or several. */
export function byRole<E extends Element = HTMLElement>(scope: ParentNode, role: string, name?: string | RegExp): E {
  const found = allByRole<E>(scope, role, name);
  if (found.length !== 1) throw new Error(`${found.length} elementi ${role} "${String(name ?? '')}"`);
  return found[0]!;
}

/** A key pressed on `target` (Enter, ArrowDown, "2" with { ctrlKey: true, code: 'Digit2' }…). */
export async function press(target: EventTarget, key: string, init: KeyboardEventInit = {}): Promise<void> {
  await act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init }));
  });
  await settle();
}

/** The entry the keys act on: what the focused field or list points at with aria-activedescendant. */
export function active(owner: Element): Element | null {
  const id = owner.getAttribute('aria-activedescendant');
  return id ? owner.ownerDocument.getElementById(id) : null;
}
