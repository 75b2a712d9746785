import { describe, expect, it } from "vitest";
import { defaultTuning, tuningPresets } from "../fretboard/index.ts";
import { chordDiagram } from "./chordDiagram.ts";
import { chordPro, chordProName } from "./chordPro.ts";
import { CHORD_FIXTURES, fixtureDiagram, PROGRESSION_FIXTURE, shapeOf } from "./testing/index.ts";

const defineOf = (name: string) => {
  const f = CHORD_FIXTURES.find((c) => c.name === name)!;
  return chordPro([{ symbol: f.symbol, diagram: fixtureDiagram(f) }], { title: f.symbol })
    .split("\n")
    .find((line) => line.startsWith("{define:"));
};

describe("chordPro", () => {
  // [fixture, its define line]
  it.each([
    ["open-c", "{define: C base-fret 1 frets x 3 2 0 1 0}"],
    ["a-form-barre", "{define: D base-fret 5 frets x 1 3 3 3 1}"],
    ["muted-inner-string", "{define: D/F# base-fret 1 frets 2 x 0 2 3 2}"],
    ["seven-string", "{define: C base-fret 1 frets x x 3 2 0 1 0}"],
    ["capo-3", "{define: Eb base-fret 1 frets x 3 2 0 1 0}"],
    // Strings lowest first, whichever hand plays them.
    ["left-handed", "{define: G base-fret 1 frets 3 2 0 0 0 3}"],
  ])("defines %s as %s", (name, line) => {
    expect(defineOf(name)).toBe(line);
  });

  it("writes the title, key, capo, one define per distinct chord and the chords in order", () => {
    const p = PROGRESSION_FIXTURE;
    const chords = p.chords.map((c) => ({
      symbol: c.symbol,
      diagram: chordDiagram(shapeOf(c.shape), defaultTuning(), p.capo),
    }));
    expect(
      chordPro([...chords, chords[0]], { title: p.title, key: p.key, capo: p.capo, tuning: defaultTuning() }),
    ).toBe(
      [
        "{title: D A Bm G}",
        "{key: D}",
        "{capo: 2}",
        "{define: D base-fret 1 frets x 3 2 0 1 0}",
        "{define: A base-fret 1 frets 3 2 0 0 0 3}",
        "{define: Bm base-fret 1 frets x 0 2 2 1 0}",
        "{define: G base-fret 1 frets 1 3 3 2 1 1}",
        "{define: D_2 base-fret 3 frets x 1 3 3 3 1}",
        "[D] [A] [Bm] [G] [D_2] [D]",
        "",
      ].join("\n"),
    );
  });

  it("writes a minor key with m, the tuning unless it is the standard one, and no capo line without a capo", () => {
    const diagram = chordDiagram(shapeOf("0 0 0 2 3 2"), tuningPresets().dropD, 0);
    const text = chordPro([{ symbol: "D", diagram }], {
      title: "Drop",
      key: { tonicName: "A", mode: "minor" },
      capo: 0,
      tuning: tuningPresets().dropD,
    });
    expect(text.split("\n").slice(0, 3)).toEqual([
      "{title: Drop}",
      "{key: Am}",
      "{comment: Tuning: Drop D (D A D G B E)}",
    ]);
    expect(text).not.toContain("{capo");
  });

  // [symbol, name]
  it.each([
    ["C7 (no R)", "C7(noR)"],
    ["C7 (no R, no5)", "C7(noR,no5)"],
    ["C6/9/E", "C6/9/E"],
    ["F#m7b5", "F#m7b5"],
    ["A[b]{c}", "A(b)(c)"],
    ["Q\"u'o:te", "Quote"],
    ["  ", "Chord"],
  ])("writes the name %j as %j", (symbol, name) => {
    expect(chordProName(symbol)).toBe(name);
  });

  it("keeps a title on one line and without braces", () => {
    expect(chordPro([], { title: "a {b}\nc" })).toBe("{title: a b c}\n");
  });
});
