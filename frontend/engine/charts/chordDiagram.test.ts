import { describe, expect, it } from "vitest";
import { defaultTuning, tuningPresets } from "../fretboard/index.ts";
import { chordDiagram, type ChordDiagram } from "./chordDiagram.ts";
import { CHORD_FIXTURES, fixtureDiagram, SEVEN_STRING, shapeOf } from "./testing/index.ts";

/** A diagram's strings in drawing order as "state:fret/finger/note", e.g. "fretted:3/3/C". */
function stringsOf(d: ChordDiagram): string[] {
  return d.strings.map((s) =>
    s.state === "muted"
      ? "x"
      : `${s.state === "open" ? "o" : s.fret}/${s.finger ?? "-"}/${s.note}${s.isBass ? "*" : ""}`,
  );
}

const fixture = (name: string) => fixtureDiagram(CHORD_FIXTURES.find((f) => f.name === name)!);

describe("chordDiagram", () => {
  // [fixture, strings left to right (fret/finger/note, * = bass), first fret, frets, label, barre]
  it.each([
    ["open-c", ["x", "3/3/C*", "2/2/E", "o/-/G", "1/1/C", "o/-/E"], 1, 4, "", null],
    ["a-form-barre", ["x", "5/1/D*", "7/3/A", "7/3/D", "7/3/F#", "5/1/A"], 5, 4, "5fr", { fret: 5, first: 1, last: 5 }],
    ["muted-inner-string", ["2/1/F#*", "x", "o/-/D", "2/2/A", "3/4/D", "2/3/F#"], 1, 4, "", null],
    ["seven-string", ["x", "x", "3/3/C*", "2/2/E", "o/-/G", "1/1/C", "o/-/E"], 1, 4, "", null],
    ["capo-3", ["x", "3/3/Eb*", "2/2/G", "o/-/Bb", "1/1/Eb", "o/-/G"], 1, 4, "", null],
    ["left-handed", ["3/3/G", "o/-/B", "o/-/G", "o/-/D", "2/1/B", "3/2/G*"], 1, 4, "", null],
    ["dark-barre", ["1/1/F*", "3/3/C", "3/3/F", "2/2/A", "1/1/C", "1/1/F"], 1, 4, "", { fret: 1, first: 0, last: 5 }],
  ])("%s", (name, strings, firstFret, fretCount, label, barre) => {
    const d = fixture(name);
    expect(stringsOf(d)).toEqual(strings);
    expect([d.firstFret, d.fretCount, d.positionLabel]).toEqual([firstFret, fretCount, label]);
    expect(d.barre).toEqual(barre);
  });

  it("keeps the capo and counts frets from it", () => {
    const d = fixture("capo-3");
    expect(d.capo).toBe(3);
    expect(d.strings[1].fret).toBe(3);
  });

  it("mirrors a left-handed diagram and nothing else", () => {
    const right = chordDiagram(shapeOf("3 2 0 0 0 3"), defaultTuning(), 0);
    const left = fixture("left-handed");
    expect(left.leftHanded).toBe(true);
    expect(left.strings).toEqual([...right.strings].reverse());
    expect(left.strings.map((s) => s.string)).toEqual([5, 4, 3, 2, 1, 0]);
    expect({ ...left, strings: [], leftHanded: false }).toEqual({ ...right, strings: [] });
  });

  // [shape, first fret, fret count, label]
  it.each([
    ["x x x x x x", 1, 4, ""],
    ["0 0 0 0 0 0", 1, 4, ""],
    ["x 4 x x x x", 1, 4, ""],
    ["x 5 x x x x", 5, 4, "5fr"],
    ["1 x x x x 5", 1, 5, ""],
    ["x 7 9 9 8 7", 7, 4, "7fr"],
    ["x 12 x 12 14 15", 12, 4, "12fr"],
    ["3 x x x x 8", 3, 6, "3fr"],
    ["0 7 9 9 8 0", 7, 4, "7fr"],
  ])("%s shows frets from %d, %d of them (%s)", (shape, firstFret, fretCount, label) => {
    const d = chordDiagram(shapeOf(shape), defaultTuning(), 0);
    expect([d.firstFret, d.fretCount, d.positionLabel]).toEqual([firstFret, fretCount, label]);
  });

  it("gives no fingers to a shape a four-finger hand cannot hold", () => {
    const d = chordDiagram(shapeOf("1 2 3 4 5 x"), defaultTuning(), 0);
    expect(d.strings.map((s) => s.finger)).toEqual([null, null, null, null, null, null]);
    expect(d.barre).toBeNull();
  });

  it("reads untouched and missing strings as muted, and names the lowest note's string on a re-entrant tuning", () => {
    expect(stringsOf(chordDiagram([null, 3, 2, 0, 1], defaultTuning(), 0))[0]).toBe("x");
    expect(stringsOf(chordDiagram([null, 3, 2, 0, 1], defaultTuning(), 0))[5]).toBe("x");
    // Ukulele G C E A: the C string sounds lowest.
    const uke = chordDiagram(shapeOf("0 0 0 3"), tuningPresets().ukuleleC, 0);
    expect(stringsOf(uke)).toEqual(["o/-/G", "o/-/C*", "o/-/E", "3/1/C"]);
  });

  it("spells the notes for the chord they form", () => {
    // G#m: the third is B, not Cb; the fifth D#, not Eb.
    const d = chordDiagram(shapeOf("4 6 6 4 4 4"), defaultTuning(), 0);
    expect(d.strings.map((s) => s.note)).toEqual(["G#", "D#", "G#", "B", "D#", "G#"]);
  });

  it("raises the fretboard's errors for a bad capo or fret, or a shape longer than the tuning", () => {
    expect(() => chordDiagram(shapeOf("x 3 2 0 1 0"), defaultTuning(), -1)).toThrow(
      "Capo must be a non-negative integer, got -1",
    );
    expect(() => chordDiagram([1.5, 0, 0, 0, 0, 0], defaultTuning(), 0)).toThrow(
      "Fret must be a non-negative integer, got 1.5",
    );
    expect(() => chordDiagram(shapeOf("x 3 2 0 1 0 3"), defaultTuning(), 0)).toThrow(
      'String index 6 out of range for tuning "standard"',
    );
    expect(SEVEN_STRING.strings).toHaveLength(7);
  });
});
