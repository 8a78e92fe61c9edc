import { defineConfig } from 'vitest/config';

// Browser and desktop-window tests: slow, serial, each suite starts its own browser or host.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 180_000,
  },
});
