import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { Transport } from './transport';

export const TransportContext = createContext<Transport | null>(null);

/** The transport of the running document; every view gets it from the router. */
export function useTransport(): Transport {
  const transport = useContext(TransportContext);
  if (!transport) throw new Error('TransportContext mancante');
  return transport;
}
