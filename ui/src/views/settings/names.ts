// Display names of the permissions. Module names and the keys each hotkey editor offers come
// from the core (list_module_details).

const PERMISSION_NAMES: Record<string, string> = {
  accessibility: 'Accessibility',
  screen_recording: 'Registrazione schermo',
};

function lookup(table: Record<string, string>, id: string): string {
  return Object.prototype.hasOwnProperty.call(table, id) ? (table[id] as string) : id;
}

export const permissionName = (kind: string): string => lookup(PERMISSION_NAMES, kind);
