// Display names of the window actions.

const ACTION_LABELS: Record<string, string> = {
  left_half: 'Metà sinistra',
  right_half: 'Metà destra',
  top_half: 'Metà superiore',
  bottom_half: 'Metà inferiore',
  top_left: 'Angolo in alto a sinistra',
  top_right: 'Angolo in alto a destra',
  bottom_left: 'Angolo in basso a sinistra',
  bottom_right: 'Angolo in basso a destra',
  left_third: 'Terzo sinistro',
  center_third: 'Terzo centrale',
  right_third: 'Terzo destro',
  maximize: 'Massimizza',
  cycle_same_app: 'Cicla finestre stessa app',
};

export function actionLabel(action: string): string {
  return Object.prototype.hasOwnProperty.call(ACTION_LABELS, action) ? (ACTION_LABELS[action] as string) : action;
}
