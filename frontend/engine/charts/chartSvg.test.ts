import { describe, expect, it } from "vitest";
import { defaultTuning } from "../fretboard/index.ts";
import { chartSvg } from "./chartSvg.ts";
import { CHART_PALETTES } from "./chartThemes.ts";
import { chordDiagram } from "./chordDiagram.ts";
import { diagramSvg } from "./diagramSvg.ts";
import { CHORD_FIXTURES, fixtureDiagram, PROGRESSION_FIXTURE, shapeOf } from "./testing/index.ts";

const texts = (svg: string) => [...svg.matchAll(/<text [^>]*>([^<]*)<\/text>/g)].map((m) => m[1]);
const sizeOf = (svg: string) =>
  /<svg [^>]*width="([\d.]+)" height="([\d.]+)" viewBox="0 0 ([\d.]+) ([\d.]+)"/.exec(svg);

describe("diagramSvg", () => {
  it("is a standalone document of 40 x 50 mm at 96 dpi that scales", () => {
    const svg = diagramSvg(fixtureDiagram(CHORD_FIXTURES[0]), { title: "C" });
    expect(svg.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg"')).toBe(
      true,
    );
    const [, w, h, vw, vh] = sizeOf(svg)!;
    expect([w, h]).toEqual([vw, vh]);
    expect((Number(w) / 96) * 25.4).toBeCloseTo(40, 0);
    expect((Number(h) / 96) * 25.4).toBeCloseTo(50, 0);
    // Nothing fetched, nothing run; the page's fonts named with a generic fallback.
    expect(svg).not.toMatch(/<script|href=|url\(|@import|@font-face/);
    expect(svg).toContain(
      "font-family=\"system-ui, -apple-system, 'Segoe UI', Roboto, 'Helvetica Neue', Arial, sans-serif\"",
    );
  });

  // [fixture, texts in document order]
  it.each([
    ["open-c", ["C", "3", "2", "1", "C", "E", "G", "C", "E"]],
    ["a-form-barre", ["D", "5fr", "1", "3", "3", "3", "D", "A", "D", "F#", "A"]],
    ["capo-3", ["Eb", "3", "2", "1", "Eb", "G", "Bb", "Eb", "G", "Capo 3"]],
  ])("writes the texts of %s as text", (name, expected) => {
    const f = CHORD_FIXTURES.find((c) => c.name === name)!;
    expect(texts(diagramSvg(fixtureDiagram(f), { title: f.symbol }))).toEqual(expected);
  });

  it("draws in the theme's colours", () => {
    const diagram = fixtureDiagram(CHORD_FIXTURES[0]);
    for (const theme of ["light", "dark"] as const) {
      const svg = diagramSvg(diagram, { title: "C", theme });
      expect(svg).toContain(`fill="${CHART_PALETTES[theme].paper}"`);
      expect(svg).toContain(`fill="${CHART_PALETTES[theme].ink}"`);
    }
  });

  it("puts the fret label on the side of the lowest string's mirror image for a left hand", () => {
    const right = diagramSvg(chordDiagram(shapeOf("x 5 7 7 7 5"), defaultTuning(), 0));
    const left = diagramSvg(chordDiagram(shapeOf("x 5 7 7 7 5"), defaultTuning(), 0, { leftHanded: true }));
    expect(right).toMatch(/text-anchor="end"[^>]*>5fr</);
    expect(left).toMatch(/text-anchor="start"[^>]*>5fr</);
  });

  it("escapes what XML reserves in its texts", () => {
    const svg = diagramSvg(fixtureDiagram(CHORD_FIXTURES[0]), { title: `<C & "D">\u0001` });
    expect(svg).toContain("<title>&lt;C &amp; &quot;D&quot;&gt;</title>");
  });
});

describe("chartSvg", () => {
  const p = PROGRESSION_FIXTURE;
  const chords = p.chords.map((c) => ({
    symbol: c.symbol,
    numeral: c.numeral,
    diagram: chordDiagram(shapeOf(c.shape), defaultTuning(), p.capo),
  }));

  it("heads the chords with the tuning, capo and key, each with its symbol and numeral", () => {
    const svg = chartSvg(chords.slice(0, 4), {
      title: p.title,
      tuningName: "Standard (E A D G B E)",
      capo: 2,
      key: "D major",
    });
    const all = texts(svg);
    expect(all.slice(0, 2)).toEqual(["D A Bm G", "Standard (E A D G B E) · Capo 2 · Key: D major"]);
    expect(all.filter((t) => ["I", "V", "vi", "IV"].includes(t))).toEqual(["I", "V", "vi", "IV"]);
    expect(all).not.toContain("Capo 2");
    const [, w, h] = sizeOf(svg)!;
    expect([Number(w), Number(h)]).toEqual([4 * 151, 52 + 189]);
  });

  it("lays more than four chords out in rows of four, and leaves out what is not known", () => {
    const svg = chartSvg(
      chords.map((c) => ({ ...c, numeral: "" })),
      { title: "Five", tuningName: "Standard", capo: 0 },
    );
    const [, w, h] = sizeOf(svg)!;
    expect([Number(w), Number(h)]).toEqual([4 * 151, 52 + 2 * 189]);
    expect(texts(svg)[1]).toBe("Standard");
    expect(texts(svg)).not.toContain("I");
  });
});
