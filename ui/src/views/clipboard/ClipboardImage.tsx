import { useState } from 'preact/hooks';

/**
 * A copied picture. Nothing says what it shows, so its name says what is known: that it is an
 * image, and its size once loaded, which tells two copied pictures apart.
 */
export function ClipboardImage({ src }: { src: string }) {
  const [size, setSize] = useState<string | null>(null);
  return (
    <img
      class="clipboard-image"
      src={src}
      alt={size ? `Immagine copiata, ${size} pixel` : 'Immagine copiata'}
      onLoad={(e) => setSize(`${e.currentTarget.naturalWidth} × ${e.currentTarget.naturalHeight}`)}
    />
  );
}
