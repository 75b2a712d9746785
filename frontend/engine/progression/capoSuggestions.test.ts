import { describe, expect, it } from "vitest";
import {
  compareCapoSuggestions,
  handCost,
  isOpenPosition,
  suggestCapos,
  type CapoSuggestion,
} from "./capoSuggestions.ts";
import { pitchClass } from "../pitch/index.ts";
import {
  defaultTuning,
  makeFretboard,
  makeTuning,
  shapeNotes,
  tuningPresets,
  type Shape,
  type Tuning,
} from "../fretboard/index.ts";

const shape = (text: string): Shape => text.split(" ").map((e) => (e === "x" ? "x" : Number(e)));
const notesOf = (text: string, tuning: Tuning = defaultTuning()): number[] =>
  shapeNotes(makeFretboard(tuning, 0), shape(text));
const pitchClassSet = (notes: readonly number[]): number[] => [...new Set(notes.map(pitchClass))].sort((a, b) => a - b);

describe("isOpenPosition", () => {
  it.each([
    ["x 3 2 0 1 0", true],
    ["0 2 2 1 0 0", true],
    ["3 2 0 0 0 3", true],
    // no open string
    ["x x 3 2 1 1", false],
    ["1 3 3 2 1 1", false],
    // an open string, but a fret above 3
    ["0 4 2 1 2 0", false],
    ["x 0 2 2 4 0", false],
    ["x x x x x x", false],
  ])("%s: %s", (text, open) => {
    expect(isOpenPosition(shape(text))).toBe(open);
  });
});

// Triads in root position, the root in the lowest octave a guitar reaches
// (E2 = 40 up to D#3 = 51), written as the worked examples play them.
const LETTERS: Record<string, number> = { C: 0, D: 2, E: 4, F: 5, G: 7, A: 9, B: 11 };
function triad(symbol: string): number[] {
  const match = /^([A-G])([#b]?)(m?)$/.exec(symbol)!;
  const pc = LETTERS[match[1]] + (match[2] === "#" ? 1 : match[2] === "b" ? -1 : 0);
  const root = 40 + ((((pc - 40) % 12) + 12) % 12);
  return [root, root + (match[3] ? 3 : 4), root + 7];
}
const progression = (text: string): number[][] => text.split(" ").map(triad);
const names = (suggestion: CapoSuggestion): string => suggestion.chords.map((c) => c.shapeName ?? "-").join(" ");
const row = (s: CapoSuggestion): [number, number, number, number] => [s.capo, s.openCount, s.barreCount, s.difficulty];

describe("handCost", () => {
  it.each([
    // fingers, + 2 for a barre, + the fingering assessment's difficulty
    ["x 3 2 0 1 0", 3], // open C
    ["0 2 2 0 0 0", 2], // open Em
    ["x x 3 2 1 1", 4], // small F: four fretted strings, no barre
    ["1 3 3 2 1 1", 5], // barre F: barre, one finger at 3 across two strings, one at 2
    ["x 2 4 4 3 2", 5], // Bm, A form at 2
    ["3 5 4 5 5 5", 8.5], // two separate groups at 5: 4 fingers + 2 + 2.5
    ["1 3 0 2 1 1", Infinity], // open string under the barre
  ])("%s costs %s", (text, cost) => {
    expect(handCost(shape(text))).toBe(cost);
  });
});

describe("suggestCapos", () => {
  it.each([
    // progression, best capo, its shape names, open count
    ["C Am F G", 5, "G Em C D", 4],
    ["D A Bm G", 7, "G D Em C", 4],
    ["Em C G D", 0, "Em C G D", 4],
    ["E A B F#m", 2, "D G A Em", 4],
    // No capo makes all four open: capo 3 (D G A, Bm as an A-form barre) and
    // capo 5 (C G Am, F as a barre) both reach 3 open with one barre and the
    // same hand cost, so the lower capo wins.
    ["F Bb C Dm", 3, "D G A -", 3],
  ])("%s: capo %s first, %s, %s open", (text, capo, shapeNames, openCount) => {
    const [best] = suggestCapos(defaultTuning(), progression(text));
    expect([best.capo, names(best), best.openCount]).toEqual([capo, shapeNames, openCount]);
  });

  it("plays C Am F G under capo 5 with the open G, Em, C and D shapes", () => {
    const [best] = suggestCapos(defaultTuning(), progression("C Am F G"));
    expect(best.chords.map((c) => c.shape!.join(" "))).toEqual([
      "3 2 0 0 0 3",
      "0 2 2 0 0 0",
      "x 3 2 0 1 0",
      "x x 0 2 3 2",
    ]);
    expect(row(best)).toEqual([5, 4, 0, 3 + 2 + 3 + 3]);
  });

  it("ranks F Bb C Dm by open chords, then barres, then hand cost, then capo", () => {
    expect(suggestCapos(defaultTuning(), progression("F Bb C Dm")).slice(0, 3).map(row)).toEqual([
      [3, 3, 1, 14],
      [5, 3, 1, 14],
      [0, 2, 1, 15],
    ]);
  });

  it("names each chord by its root and quality moved down by the capo, bass aside", () => {
    const tuning = defaultTuning();
    const cases: [number[], number, string | null, string | null, string, boolean][] = [
      // notes, capo, shape name, capo name, shape, open
      [[46, 50, 53], 3, "G", "G", "3 2 0 0 0 3", true], // Bb under capo 3
      [[40, 43, 48], 5, "G", "G", "3 2 0 0 0 3", true], // C/E counts as C
      [[45, 48, 52, 55], 0, "Am7", "Am7", "x 0 2 0 1 0", true], // Am7 has its own row
      [[41, 45, 48], 0, null, "F", "1 3 3 2 1 1", false], // F's only row has no open string
      [[47, 50, 54], 0, null, "Bm", "x 2 4 4 3 2", false], // no Bm row: the search's first voicing
    ];
    for (const [notes, capo, shapeName, capoName, text, open] of cases) {
      const [chord] = suggestCapos(tuning, [notes], { maxCapo: capo }).find((s) => s.capo === capo)!.chords;
      expect([chord.shapeName, chord.capoName, chord.shape!.join(" "), chord.open]).toEqual([
        shapeName,
        capoName,
        text,
        open,
      ]);
    }
  });

  it("moves the table by the tuning's distance from standard (Eb standard)", () => {
    // Eb G Bb on Eb standard is played as the open E shape, which sounds Eb there.
    const tuning = tuningPresets().halfStepDown;
    const [best] = suggestCapos(tuning, [[39, 43, 46]], { maxCapo: 0 });
    expect([best.chords[0].shapeName, best.chords[0].shape!.join(" ")]).toEqual(["E", "0 2 2 1 0 0"]);
    expect(pitchClassSet(shapeNotes(makeFretboard(tuning, 0), best.chords[0].shape!))).toEqual([3, 7, 10]);
  });

  it("plays every chord's pitch classes under every capo", () => {
    const tuning = defaultTuning();
    const chords = progression("C Am F G");
    for (const suggestion of suggestCapos(tuning, chords)) {
      const config = makeFretboard(tuning, suggestion.capo);
      suggestion.chords.forEach((chord, i) => {
        expect(pitchClassSet(shapeNotes(config, chord.shape!))).toEqual(pitchClassSet(chords[i]));
      });
    }
  });

  it("counts open-position voicings of the search as open on a tuning the table does not fit", () => {
    // B1 under a standard six-string neck. With the low B muted the open G, D,
    // Em and C shapes sound exactly the chords and are the easiest open-position
    // voicings; they carry no shape name, since the table is not used here.
    const seven = makeTuning("seven", "Seven-string", ["B1", "E2", "A2", "D3", "G3", "B3", "E4"]);
    const chords = ["x 3 2 0 0 0 3", "x x x 0 2 3 2", "x 0 2 2 0 0 0", "x x 3 2 0 1 0"].map((t) => notesOf(t, seven));
    const suggestions = suggestCapos(seven, chords);
    expect(suggestions).toHaveLength(8);
    expect(row(suggestions[0]).slice(0, 3)).toEqual([0, 4, 0]);
    expect(names(suggestions[0])).toBe("- - - -");
    expect(suggestions[0].chords.map((c) => c.capoName)).toEqual(["G", "D", "Em", "C"]);
    for (const suggestion of suggestions) {
      for (const chord of suggestion.chords) expect(chord.shape).toHaveLength(7);
    }
  });

  it("tries capos 0 to maxCapo and returns at most limit of them", () => {
    const chords = [notesOf("x 3 2 0 1 0"), notesOf("x 0 2 2 1 0")];
    expect(
      suggestCapos(defaultTuning(), chords)
        .map((s) => s.capo)
        .sort(),
    ).toEqual([0, 1, 2, 3, 4, 5, 6, 7]);
    expect(
      suggestCapos(defaultTuning(), chords, { maxCapo: 2 })
        .map((s) => s.capo)
        .sort(),
    ).toEqual([0, 1, 2]);
    expect(suggestCapos(defaultTuning(), chords, { limit: 3 })).toHaveLength(3);
  });

  it("counts a chord without a voicing as neither open nor easy", () => {
    const [best] = suggestCapos(defaultTuning(), [[], notesOf("x 3 2 0 1 0")], { maxCapo: 0 });
    expect(best.chords[0]).toEqual({
      shape: null,
      shapeName: null,
      capoName: null,
      open: false,
      barre: false,
      difficulty: Infinity,
    });
    expect(best.openCount).toBe(1);
  });
});

describe("compareCapoSuggestions", () => {
  const offer = (capo: number, openCount: number, barreCount: number, difficulty: number): CapoSuggestion => ({
    capo,
    openCount,
    barreCount,
    difficulty,
    chords: [],
  });
  it.each([
    // first, second: the first is ranked ahead
    ["more open chords, despite barres and cost", offer(5, 4, 1, 20), offer(0, 3, 0, 8)],
    ["fewer barres, despite a higher cost", offer(4, 3, 0, 16), offer(1, 3, 1, 12)],
    ["lower hand cost", offer(7, 3, 1, 12), offer(2, 3, 1, 14)],
    ["lower capo", offer(3, 3, 1, 14), offer(5, 3, 1, 14)],
  ])("%s", (_why, first, second) => {
    expect(compareCapoSuggestions(first, second)).toBeLessThan(0);
    expect(compareCapoSuggestions(second, first)).toBeGreaterThan(0);
  });
});
