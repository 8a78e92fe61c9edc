import { defineConfig } from 'vite';

// The benchmark page, built apart from the application into build/bench-import.
export default defineConfig({
  root: 'bench/import',
  base: './',
  build: { outDir: '../../build/bench-import', emptyOutDir: true, assetsInlineLimit: 0 },
});
