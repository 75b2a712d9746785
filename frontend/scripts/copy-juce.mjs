// Copies JUCE's front-end library (index.js, check_native_interop.js,
// package.json) from the JUCE tree into dist/juce after the Vite build.
import { copyFileSync, existsSync, mkdirSync } from "node:fs";
import { homedir } from "node:os";
import { join } from "node:path";

const juceDir =
  process.env.PLAVO_JUCE_DIR ?? join(process.env.PLAVO_CACHE ?? join(homedir(), ".cache", "plavo"), "juce-8.0.6");
const source = join(juceDir, "modules", "juce_gui_extra", "native", "javascript");
const target = join(import.meta.dirname, "..", "dist", "juce");

if (!existsSync(join(source, "index.js"))) {
  console.error(`copy-juce: JUCE's front-end library is missing at ${source}; run scripts/bootstrap.sh`);
  process.exit(1);
}
mkdirSync(target, { recursive: true });
for (const name of ["index.js", "check_native_interop.js", "package.json"]) {
  copyFileSync(join(source, name), join(target, name));
}
