import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// The page is served from a ZIP inside the plug-in under a custom root, so every
// asset is referenced relative to index.html and nothing is split out.
export default defineConfig({
  plugins: [react()],
  base: "./",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    sourcemap: false,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
  },
});
