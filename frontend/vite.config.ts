import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// The page is served from a ZIP inside the plug-in under a custom root, so every
// asset is referenced relative to index.html and nothing is split out. Fonts
// (and any other asset) are inlined into the style sheet and script as data
// URLs: the archive holds index.html, one script, one style sheet and JUCE's
// library, nothing else.
export default defineConfig({
  plugins: [react()],
  base: "./",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    sourcemap: false,
    assetsInlineLimit: () => true,
    modulePreload: { polyfill: false },
  },
});
