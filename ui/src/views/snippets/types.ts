// Records the core's snippets commands answer, as the views read them.

export interface Snippet {
  id: number;
  trigger: string;
  content: string;
}
