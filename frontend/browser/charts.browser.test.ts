// The engine's chord charts as a browser draws them: every fixture's SVG
// document (single diagrams in both themes, a left-handed one, a 7-string
// one, and a chart of a progression) parses as XML and is drawn on a canvas at
// twice its size, as the page makes its PNG charts; the picture is compared
// with the committed reference of this engine (browser/charts/<engine>/),
// allowing for anti-aliasing. PLAVO_UPDATE_SCREENSHOTS=1 writes the
// references anew; the pictures of each run are left in
// $PLAVO_SCREENSHOTS/charts (/tmp/plavo-screenshots/charts) to look at.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { afterAll, afterEach, beforeAll, beforeEach } from "vitest";
import { PNG } from "pngjs";
import { chartSvg, chordDiagram, defaultTuning, diagramSvg } from "../engine/index.ts";
import { CHORD_FIXTURES, fixtureDiagram, PROGRESSION_FIXTURE, shapeOf } from "../engine/charts/testing/index.ts";
import { browserPerTest, ENGINE } from "./harness.ts";
import { comparePngs, picturesMatch } from "./pngCompare.ts";

const REFERENCES = join(import.meta.dirname, "charts", ENGINE);
const SHOTS = join(process.env.PLAVO_SCREENSHOTS ?? "/tmp/plavo-screenshots", "charts", ENGINE);
const UPDATE = process.env.PLAVO_UPDATE_SCREENSHOTS === "1";
const SCALE = 2;

const session = browserPerTest({ beforeAll, afterAll, beforeEach, afterEach });

const documents: [string, string][] = [
  ...CHORD_FIXTURES.map((f): [string, string] => [
    f.name,
    diagramSvg(fixtureDiagram(f), { title: f.symbol, theme: f.theme }),
  ]),
  [
    PROGRESSION_FIXTURE.name,
    chartSvg(
      PROGRESSION_FIXTURE.chords.map((c) => ({
        symbol: c.symbol,
        numeral: c.numeral,
        diagram: chordDiagram(shapeOf(c.shape), defaultTuning(), PROGRESSION_FIXTURE.capo),
      })),
      {
        title: PROGRESSION_FIXTURE.title,
        tuningName: defaultTuning().name,
        capo: PROGRESSION_FIXTURE.capo,
        key: "D major",
      },
    ),
  ],
];

/** What the page's script reports of one document: an XML error, or the PNG drawn. */
type Drawn = { error: string } | { png: string; width: number; height: number };

/** Parses the document as XML and draws it on a canvas at `scale` times its size (runs in the page). */
async function drawInPage({ svg, scale }: { svg: string; scale: number }): Promise<Drawn> {
  const parsed = new DOMParser().parseFromString(svg, "image/svg+xml");
  const error = parsed.getElementsByTagName("parsererror")[0];
  if (error !== undefined) return { error: error.textContent ?? "parser error" };
  const url = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = Math.round(image.naturalWidth * scale);
    canvas.height = Math.round(image.naturalHeight * scale);
    canvas.getContext("2d")!.drawImage(image, 0, 0, canvas.width, canvas.height);
    return { png: canvas.toDataURL("image/png").split(",")[1], width: image.naturalWidth, height: image.naturalHeight };
  } finally {
    URL.revokeObjectURL(url);
  }
}

describe(`chord charts drawn in ${ENGINE}`, () => {
  it("parse as XML and draw like their references", async () => {
    mkdirSync(SHOTS, { recursive: true });
    if (UPDATE) mkdirSync(REFERENCES, { recursive: true });
    const page = await session.browser.context.newPage();
    await page.goto(session.url);
    const failures: string[] = [];
    for (const [name, svg] of documents) {
      const drawn = await page.evaluate<Drawn>(drawInPage as never, { svg, scale: SCALE });
      if ("error" in drawn) {
        failures.push(`${name}: not well-formed XML: ${drawn.error}`);
        continue;
      }
      const picture = Buffer.from(drawn.png, "base64");
      writeFileSync(join(SHOTS, `${name}.png`), picture);
      const size = /width="([\d.]+)" height="([\d.]+)"/.exec(svg)!;
      expect([drawn.width, drawn.height], name).toEqual([Number(size[1]), Number(size[2])]);
      expect([PNG.sync.read(picture).width, PNG.sync.read(picture).height]).toEqual([
        drawn.width * SCALE,
        drawn.height * SCALE,
      ]);
      const reference = join(REFERENCES, `${name}.png`);
      if (UPDATE) writeFileSync(reference, picture);
      else if (!existsSync(reference)) failures.push(`${name}: no reference ${reference}`);
      else {
        const difference = comparePngs(readFileSync(reference), picture);
        if (!picturesMatch(difference))
          failures.push(`${name}: ${difference.mismatch ?? `${difference.differing} of ${difference.total} pixels`}`);
      }
    }
    expect(failures).toEqual([]);
  });
});
