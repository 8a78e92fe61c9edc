import { defineConfig } from 'vite';

// The interface lives in ui/; the build lands in dist/ at the repository root,
// where the native host's build step picks it up and embeds it.
export default defineConfig({
  root: 'ui',
  base: '/',
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
  test: {
    root: '.',
    include: ['ui/**/*.test.{ts,tsx}', 'bench/**/*.test.ts', 'host/**/*.test.ts'],
    environment: 'node',
    // Some suites build large payloads or workbooks; a busy or two-core machine
    // must not turn them into timeouts.
    testTimeout: 30_000,
  },
});
