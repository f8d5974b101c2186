export interface DevhostEvent {
  event: string;
  payload: unknown;
  target: string | null;
}

export interface Bridge {
  url: string;
  port: number;
  dataDir: string;
  invoke<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T>;
  onEvent(listener: (ev: DevhostEvent) => void): () => void;
  close(): Promise<void>;
}

export interface BridgeOptions {
  devhost?: string;
  dataDir?: string;
  dist?: string;
  port?: number;
  stderr?: 'inherit' | 'ignore' | 'pipe';
}

export const DEFAULT_DEVHOST: string;
export const DEFAULT_DIST: string;
export function devhostPath(): string;
export function startBridge(options?: BridgeOptions): Promise<Bridge>;
