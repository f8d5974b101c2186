// Records the core's shelf commands answer, as the views read them.

export interface ShelfItem {
  id: number;
  kind: 'text' | 'file';
  content: string | null;
  file_path: string | null;
}
