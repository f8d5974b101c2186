import { defineConfig } from 'vitest/config';

// Chromium against the built UI and the real brumeta-devhost, one file at a time (2 cores).
export default defineConfig({
  test: {
    environment: 'node',
    include: ['tests/browser/**/*.test.ts'],
    fileParallelism: false,
    testTimeout: 60_000,
    // BRUMETA_SHUFFLE=1 runs the tests in a random order: none may depend on another.
    sequence: { shuffle: process.env['BRUMETA_SHUFFLE'] === '1' },
    hookTimeout: 60_000,
  },
});
