import { defineConfig } from 'vitest/config';

// Browser and desktop-window tests: slow, serial, each suite starts its own browser or host.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 180_000,
    // What a test polls for (a frame's measurement, a save reaching storage or the database, a
    // file written through a dialog) comes within a second on an idle machine, but a loaded one
    // can hold a browser or the host back for longer; a poll ends as soon as its condition holds.
    expect: { poll: { timeout: 15_000 } },
  },
});
