// Regenerates the page's embedded font files from the Fontsource packages,
// cut down to the glyphs the page draws with them. Run from frontend/:
//   node scripts/subset-fonts.mjs
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import subsetFont from "subset-font";

const frontend = join(dirname(fileURLToPath(import.meta.url)), "..");
const modules = join(frontend, "node_modules");
const fontsDir = join(frontend, "app", "fonts");

let ascii = "";
for (let c = 0x20; c < 0x7f; c++) ascii += String.fromCharCode(c);

const fonts = [
  {
    // Script face: the wordmark only.
    from: "@fontsource/reenie-beanie/files/reenie-beanie-latin-400-normal.woff2",
    to: "reenie-beanie-wordmark.woff2",
    text: "plavo",
  },
  {
    // Hand-lettered display face: cycler, panel titles and labels, board view
    // toggle, compact buttons and chord symbols.
    from: "@fontsource/patrick-hand/files/patrick-hand-latin-400-normal.woff2",
    to: "patrick-hand-display.woff2",
    text: ascii + "‹›×·—–…°øΔ→♯♭",
  },
];

for (const font of fonts) {
  const source = readFileSync(join(modules, font.from));
  const subset = await subsetFont(source, font.text, { targetFormat: "woff2" });
  writeFileSync(join(fontsDir, font.to), subset);
  console.log(`${font.to}: ${source.length} -> ${subset.length} bytes`);
}
