import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { ModuleDetails } from '../../types';

/** The core's details of every module, by id; empty until they have been read. */
export const ModuleDetailsContext = createContext<ReadonlyMap<string, ModuleDetails>>(new Map());

export function useModuleDetails(id: string): ModuleDetails | undefined {
  return useContext(ModuleDetailsContext).get(id);
}

/** The module's display name as the core gives it; its id until the details are read. */
export function useModuleName(id: string): string {
  return useModuleDetails(id)?.display_name ?? id;
}

const NO_KEYS: readonly string[] = [];

/** The keys the module's hotkey editor offers, in display order. */
export function useOfferedKeys(id: string): readonly string[] {
  return useModuleDetails(id)?.offered_keys ?? NO_KEYS;
}

export function detailsById(list: ModuleDetails[]): ReadonlyMap<string, ModuleDetails> {
  return new Map(list.map((d) => [d.id, d]));
}
