/**
 * The views do not show command errors: the screen keeps its previous state. The text still goes
 * to the console, where a developer looking at the web inspector finds it.
 */
export function logError(cmd: string): (err: unknown) => void {
  return (err: unknown) => {
    const text = err instanceof Error ? err.message : String(err);
    console.warn(`[brumeta] ${cmd}: ${text}`);
  };
}
