// Records the core's quick task commands answer, as the views read them.

export interface CapturedTask {
  id: number;
  title: string;
  created_at: string;
}
