// Benchmark runner: runs every bench/*.bench.ts file in name order. Each file
// exports a default function that builds its inputs and calls `measure`.
// Arguments filter the files: `npm run bench -- chords` runs chords.bench.ts.

import { readdirSync } from "node:fs";
import { dirname } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const filters = process.argv.slice(2);

const files = readdirSync(here)
  .filter((file) => file.endsWith(".bench.ts"))
  .filter((file) => filters.length === 0 || filters.some((f) => file.includes(f)))
  .sort();

if (files.length === 0) {
  console.error(`No benchmark files match ${filters.join(" ")}`);
  process.exitCode = 1;
}

for (const file of files) {
  const module = (await import(pathToFileURL(`${here}/${file}`).href)) as {
    default?: () => unknown;
  };
  if (typeof module.default !== "function") {
    console.error(`${file}: no default export to run`);
    process.exitCode = 1;
    continue;
  }
  await module.default();
}
