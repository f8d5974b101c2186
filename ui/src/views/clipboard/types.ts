// Records the core's clipboard commands answer, as the views read them.

export interface ClipboardItem {
  id: number;
  kind: 'text' | 'image';
  content: string | null;
  image_path: string | null;
  pinned: boolean;
  created_at: string;
}
