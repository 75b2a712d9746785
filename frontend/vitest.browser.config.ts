import { defineConfig } from "vitest/config";

// Browser tests: they drive Chromium or WebKitGTK (PLAVO_ENGINE) against the
// built dist/, so they run one file at a time with generous time-outs.
export default defineConfig({
  test: {
    include: ["browser/**/*.browser.test.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
