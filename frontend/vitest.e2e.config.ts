import { defineConfig } from "vitest/config";

// Browser tests: they drive Chromium against the built dist/, so they run
// one file at a time with generous time-outs.
export default defineConfig({
  test: {
    include: ["e2e/**/*.e2e.test.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
