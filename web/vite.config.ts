import { fileURLToPath, URL } from 'node:url'
import { defineConfig } from 'vitest/config'
import vue from '@vitejs/plugin-vue'

// The built UI goes to shell/assets, which the shell compiles into its
// executable. Base "/" because the app is served at the root of its own scheme.
export default defineConfig({
  base: '/',
  plugins: [vue()],
  resolve: {
    alias: {
      '@': fileURLToPath(new URL('.', import.meta.url)),
    },
  },
  build: {
    outDir: fileURLToPath(new URL('../shell/assets', import.meta.url)),
    emptyOutDir: true,
    target: 'safari15',
    assetsInlineLimit: 0,
  },
  test: {
    environment: 'happy-dom',
    include: ['**/*.test.ts'],
    exclude: ['node_modules/**'],
    setupFiles: ['./test/setup.ts'],
  },
})
