// Records the core's emoji commands answer, as the views read them.

export interface EmojiResult {
  emoji: string;
  use_count: number;
}
