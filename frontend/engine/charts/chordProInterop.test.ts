// ChordPro as another program reads it: every fixture's document rendered by
// Debian's chordii (installed by scripts/bootstrap.sh), which must print no
// warning but the ones for the directives it predates ({key}, {capo}), and
// must draw every defined chord with its frets. chordii reads six-string
// defines only, so the fixtures of other tunings are left to the engine's
// own tests.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { defaultTuning } from "../fretboard/index.ts";
import { chordDiagram } from "./chordDiagram.ts";
import { chordPro, type ChordProChord } from "./chordPro.ts";
import { CHORD_FIXTURES, fixtureDiagram, PROGRESSION_FIXTURE, shapeOf } from "./testing/index.ts";

const CHORDII = "/usr/bin/chordii";
/** The warnings of directives chordii predates; any other warning fails. */
const PREDATED = /^WARNING: Invalid Directive : \[(key|capo)\]$/;

const folder = mkdtempSync(join(tmpdir(), "plavo-chordpro-"));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

interface Rendered {
  status: number | null;
  warnings: string[];
  /** Each chord grid drawn: its name, then its frets (-1 muted) and base fret. */
  grids: Map<string, string>;
}

/** Renders a document with chordii into PostScript and reads what it drew. */
function renderWithChordii(name: string, text: string): Rendered {
  const input = join(folder, `${name}.cho`);
  const output = join(folder, `${name}.ps`);
  writeFileSync(input, text);
  const run = spawnSync(CHORDII, ["-o", output, input], { encoding: "utf8" });
  const warnings = run.stderr.split("\n").filter((line) => line.startsWith("WARNING"));
  const grids = new Map<string, string>();
  if (run.status === 0) {
    // A grid is drawn by a line "(NAME) f1 f2 f3 f4 f5 f6 BASE n dots", with ( ) \ escaped in NAME.
    for (const m of readFileSync(output, "latin1").matchAll(
      /^\(((?:[^()\\]|\\.)*)\) ((?:-?\d+ ){6})(\d+) \d+ dots$/gm,
    )) {
      grids.set(m[1].replace(/\\(.)/g, "$1"), `${m[2].trim()} base ${m[3]}`);
    }
  }
  return { status: run.status, warnings, grids };
}

/** The frets and base fret chordii should draw for each define line. */
function expectedGrids(text: string): Map<string, string> {
  const grids = new Map<string, string>();
  for (const m of text.matchAll(/^\{define: (\S+) base-fret (\d+) frets ([^}]*)\}$/gm)) {
    grids.set(m[1], `${m[3].replace(/x/g, "-1")} base ${m[2]}`);
  }
  return grids;
}

const chordDocuments: [string, string][] = CHORD_FIXTURES.filter((f) => f.tuning.strings.length === 6).map((f) => [
  f.name,
  chordPro([{ symbol: f.symbol, diagram: fixtureDiagram(f) }], { title: f.symbol, capo: f.capo, tuning: f.tuning }),
]);
const progression: ChordProChord[] = PROGRESSION_FIXTURE.chords.map((c) => ({
  symbol: c.symbol,
  diagram: chordDiagram(shapeOf(c.shape), defaultTuning(), PROGRESSION_FIXTURE.capo),
}));
const reserved: ChordProChord[] = ["C7 (no R)", "C7 (no R, no5)", "C6/9/E"].map((symbol) => ({
  symbol,
  diagram: chordDiagram(shapeOf("x 3 2 3 1 0"), defaultTuning(), 0),
}));
const documents: [string, string][] = [
  ...chordDocuments,
  [
    PROGRESSION_FIXTURE.name,
    chordPro(progression, { title: PROGRESSION_FIXTURE.title, key: PROGRESSION_FIXTURE.key, capo: 2 }),
  ],
  ["reserved-names", chordPro(reserved, { title: "Names", tuning: defaultTuning() })],
];

describe("ChordPro read by chordii", () => {
  it.each(documents)("%s", (name, text) => {
    const rendered = renderWithChordii(name, text);
    expect(rendered.status, `chordii (installed by scripts/bootstrap.sh) failed on:\n${text}`).toBe(0);
    expect(rendered.warnings.filter((w) => !PREDATED.test(w))).toEqual([]);
    const expected = expectedGrids(text);
    expect(expected.size).toBeGreaterThan(0);
    expect(new Map([...rendered.grids].filter(([chord]) => expected.has(chord)))).toEqual(expected);
  });
});
