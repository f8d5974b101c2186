import { useEffect, useRef, useState } from 'preact/hooks';

/** Where a key moves the selection from `index` among `count` entries; null: not a move key. */
export type Step = (key: string, index: number, count: number) => number | null;

/** A column of rows: Down and Up, stopping at the ends. */
export const rowStep: Step = (key, index, count) => {
  if (key === 'ArrowDown') return Math.min(index + 1, count - 1);
  if (key === 'ArrowUp') return Math.max(index - 1, 0);
  return null;
};

/** A grid filled row by row: Left and Right by one cell, Up and Down by a row; no wrapping. */
export function gridStep(columns: number): Step {
  return (key, index, count) => {
    switch (key) {
      case 'ArrowLeft':
        return Math.max(index - 1, 0);
      case 'ArrowRight':
        return Math.min(index + 1, count - 1);
      case 'ArrowUp':
        return index >= columns ? index - columns : index;
      case 'ArrowDown':
        return index + columns < count ? index + columns : index;
      default:
        return null;
    }
  };
}

export interface SelectableList<T> {
  /** The list shown; null until the first one has arrived. */
  items: T[] | null;
  /** Index of the selected entry; -1 when the list is empty. */
  index: number;
  selected: T | undefined;
  /** A new list is wanted: answers to older requests are dropped and keys wait for it. */
  request(): number;
  /** The ticket of the latest request. */
  ticket(): number;
  /**
   * The answer to request `ticket`: shown with entry `start` selected, then the keys pressed
   * while it was awaited act on it, in order. An answer to an older request is ignored.
   */
  arrive(ticket: number, list: T[], start?: number): void;
  /** The request `ticket` failed: keys that waited for it are dropped. */
  fail(ticket: number): void;
  select(index: number): void;
  /** Handles a move key or Enter from a keydown event; false when the key is not for the list. */
  key(e: KeyboardEvent): boolean;
}

interface State<T> {
  items: T[] | null;
  index: number;
}

const clamp = (i: number, count: number): number => (count === 0 ? -1 : Math.min(Math.max(i, 0), count - 1));

/**
 * A list with one selected entry, moved by `step` and chosen with Enter (`activate`). Keys pressed
 * while a new list is on its way are kept and act on it once it arrives, so a person who types a
 * query and presses Enter at once gets what matches that query, not the list before it.
 */
export function useSelectableList<T>(step: Step, activate: (item: T) => void): SelectableList<T> {
  const state = useRef<State<T>>({ items: null, index: -1 });
  const [, redraw] = useState(0);
  const latest = useRef(0);
  const waiting = useRef<string[] | null>(null);
  const onActivate = useRef(activate);
  onActivate.current = activate;

  const set = (next: State<T>): void => {
    state.current = next;
    redraw((n) => n + 1);
  };

  const list: SelectableList<T> = {
    items: state.current.items,
    index: state.current.index,
    selected: state.current.items?.[state.current.index],
    request() {
      waiting.current ??= [];
      return ++latest.current;
    },
    ticket: () => latest.current,
    arrive(ticket, items, start = 0) {
      if (ticket !== latest.current) return;
      const keys = waiting.current ?? [];
      waiting.current = null;
      let index = clamp(start, items.length);
      for (const key of keys) {
        if (key === 'Enter') {
          set({ items, index });
          if (items[index] !== undefined) onActivate.current(items[index]);
          return;
        }
        index = clamp(step(key, index, items.length) ?? index, items.length);
      }
      set({ items, index });
    },
    fail(ticket) {
      if (ticket === latest.current) waiting.current = null;
    },
    select(index) {
      const items = state.current.items ?? [];
      set({ items, index: clamp(index, items.length) });
    },
    key(e) {
      const { items, index } = state.current;
      const count = items?.length ?? 0;
      const to = e.key === 'Enter' ? index : step(e.key, index, count);
      if (to === null) return false;
      e.preventDefault();
      if (waiting.current) {
        waiting.current.push(e.key);
      } else if (e.key === 'Enter') {
        const item = items?.[index];
        if (item !== undefined) onActivate.current(item);
      } else if (items && to !== index) {
        set({ items, index: clamp(to, count) });
      }
      return true;
    },
  };
  return list;
}

/** Keeps the element `id` (the selected entry) in view of its scrolling list. */
export function useScrolledIntoView(id: string | undefined): void {
  useEffect(() => {
    if (!id) return;
    const el = document.getElementById(id);
    el?.scrollIntoView?.({ block: 'nearest' });
  }, [id]);
}
