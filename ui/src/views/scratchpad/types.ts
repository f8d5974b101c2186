// Records the core's scratchpad commands answer, as the views read them.

export interface HashResult {
  md5: string;
  sha1: string;
  sha256: string;
}

export interface RegexMatch {
  start: number;
  end: number;
  text: string;
}
