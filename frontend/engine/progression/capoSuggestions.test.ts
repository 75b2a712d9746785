import { describe, expect, it } from "vitest";
import { isOpenPosition, suggestCapos, type CapoSuggestion } from "./capoSuggestions.ts";
import { pitchClass } from "../pitch/index.ts";
import { defaultTuning, makeFretboard, makeTuning, shapeNotes, type Shape, type Tuning } from "../fretboard/index.ts";

const shape = (text: string): Shape => text.split(" ").map((e) => (e === "x" ? "x" : Number(e)));
const notesOf = (text: string, tuning: Tuning = defaultTuning()): number[] =>
  shapeNotes(makeFretboard(tuning, 0), shape(text));
const shapesText = (suggestion: CapoSuggestion): string[] =>
  suggestion.chords.map((chord) => (chord.shape ? chord.shape.join(" ") : "none"));
const ranking = (suggestions: CapoSuggestion[]): [number, number, number][] =>
  suggestions.map((s) => [s.capo, s.openCount, s.difficulty]);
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

describe("suggestCapos", () => {
  it("keeps G D Em C in open position without a capo", () => {
    // The open G, D, Em and C rows of the shape library sound exactly these
    // notes, so without a capo each chord's first voicing is its open shape:
    // 4 of 4 open, every shape with at most 4 fretted strings (difficulty 0).
    // Four open chords is the most any capo can reach, 0 the least difficulty
    // and 0 the lowest capo, so capo 0 leads whatever the other capos do.
    const chords = ["3 2 0 0 0 3", "x x 0 2 3 2", "0 2 2 0 0 0", "x 3 2 0 1 0"].map((t) => notesOf(t));
    const [best] = suggestCapos(defaultTuning(), chords);
    expect(best.capo).toBe(0);
    expect(best.openCount).toBe(4);
    expect(best.difficulty).toBe(0);
    expect(shapesText(best)).toEqual(["3 2 0 0 0 3", "x x 0 2 3 2", "0 2 2 0 0 0", "x 3 2 0 1 0"]);
    expect(best.chords.every((chord) => chord.open)).toBe(true);
  });

  it("turns F Bb Fm Bb7 barre chords into the open E, A, Em and A7 shapes with the capo at 1", () => {
    // Played as barre chords at the first fret. With the capo at 1, string 0
    // sounds F and string 1 Bb, so the library's E forms (F, Fm) and A forms
    // (Bb, Bb7) are placed at fret 0: 0 2 2 1 0 0, x 0 2 2 2 0, 0 2 2 0 0 0,
    // x 0 2 0 2 0. Each sounds exactly the chord's notes (its lowest note is
    // the chord's), so the library comes first and these open shapes are the
    // first voicings: 4 of 4 open, difficulty 0, which nothing can beat.
    // Without a capo the same forms sit at fret 1 and sound the chords exactly
    // too, so they are the first voicings there: none open, and x 1 3 1 3 1
    // (Bb7) splits its fret-3 notes into two finger groups, difficulty 2.5.
    // Capo 4 also has no open chord but its four shapes cost 0 (1 4 3 1 2 1
    // bars fret 1 with one finger at each of frets 2, 3 and 4), so the tie on
    // open chords puts capo 4 before capo 0.
    const chords = ["1 3 3 2 1 1", "x 1 3 3 3 1", "1 3 3 1 1 1", "x 1 3 1 3 1"].map((t) => notesOf(t));
    const suggestions = suggestCapos(defaultTuning(), chords);
    expect(suggestions[0].capo).toBe(1);
    expect(suggestions[0].openCount).toBe(4);
    expect(shapesText(suggestions[0])).toEqual(["0 2 2 1 0 0", "x 0 2 2 2 0", "0 2 2 0 0 0", "x 0 2 0 2 0"]);
    const noCapo = suggestions.find((s) => s.capo === 0)!;
    expect(shapesText(noCapo)).toEqual(["1 3 3 2 1 1", "x 1 3 3 3 1", "1 3 3 1 1 1", "x 1 3 1 3 1"]);
    expect([noCapo.openCount, noCapo.difficulty]).toEqual([0, 2.5]);
    expect(ranking(suggestions).slice(-2)).toEqual([
      [4, 0, 0],
      [0, 0, 2.5],
    ]);
  });

  it("breaks ties on open chords and difficulty by the lower capo (F Bb C Dm)", () => {
    // F and Bb as barre chords, C and Dm as open chords. Without a capo the
    // library plays every chord as it was played (each shape sounds its notes
    // exactly): C and Dm are open, F and Bb are not, difficulty 0.
    // With the capo at 1 the E form of F and the A form of Bb fall to fret 0
    // and sound exactly F and Bb (0 2 2 1 0 0, x 0 2 2 2 0), while C and Dm
    // become A-form and Am-form barres at fret 2 and 4: again 2 open.
    // Capos 3, 5 and 7 also reach 2 open chords at difficulty 0, so these
    // five tie on both counts and line up by capo; 2 and 6 reach one open
    // chord and capo 4 none.
    const chords = ["1 3 3 2 1 1", "x 1 3 3 3 1", "x 3 2 0 1 0", "x x 0 2 3 1"].map((t) => notesOf(t));
    const suggestions = suggestCapos(defaultTuning(), chords);
    expect(ranking(suggestions)).toEqual([
      [0, 2, 0],
      [1, 2, 0],
      [3, 2, 0],
      [5, 2, 0],
      [7, 2, 0],
      [2, 1, 0],
      [6, 1, 0],
      [4, 0, 0],
    ]);
    expect(shapesText(suggestions[0])).toEqual(["1 3 3 2 1 1", "x 1 3 3 3 1", "x 3 2 0 1 0", "x x 0 2 3 1"]);
    expect(shapesText(suggestions[1])).toEqual(["0 2 2 1 0 0", "x 0 2 2 2 0", "x 2 4 4 4 2", "x 4 6 6 5 4"]);
  });

  it("plays every chord's pitch classes under every capo", () => {
    const tuning = defaultTuning();
    const chords = ["1 3 3 2 1 1", "x 1 3 3 3 1", "x 3 2 0 1 0", "x x 0 2 3 1"].map((t) => notesOf(t));
    for (const suggestion of suggestCapos(tuning, chords)) {
      const config = makeFretboard(tuning, suggestion.capo);
      suggestion.chords.forEach((chord, i) => {
        expect(pitchClassSet(shapeNotes(config, chord.shape!))).toEqual(pitchClassSet(chords[i]));
      });
    }
  });

  it("searches a seven-string tuning, which has no library shapes", () => {
    // B1 under a standard six-string neck. With the low B muted the open G, D,
    // Em and C shapes sound exactly the chords, and the search scores them
    // best; 4 of 4 open at difficulty 0 without a capo cannot be beaten.
    const seven = makeTuning("seven", "Seven-string", ["B1", "E2", "A2", "D3", "G3", "B3", "E4"]);
    const chords = ["x 3 2 0 0 0 3", "x x x 0 2 3 2", "x 0 2 2 0 0 0", "x x 3 2 0 1 0"].map((t) => notesOf(t, seven));
    const suggestions = suggestCapos(seven, chords);
    expect(suggestions).toHaveLength(8);
    expect(suggestions[0].capo).toBe(0);
    expect(suggestions[0].openCount).toBe(4);
    expect(shapesText(suggestions[0])).toEqual(["x 3 2 0 0 0 3", "x x x 0 2 3 2", "x 0 2 2 0 0 0", "x x 3 2 0 1 0"]);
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
    expect(best.chords[0]).toEqual({ shape: null, open: false, difficulty: Infinity });
    expect(best.openCount).toBe(1);
  });
});
