import { describe, expect, it } from "vitest";
import { CHORD_DICTIONARY } from "../chords/index.ts";
import { pitchClass } from "../pitch/index.ts";
import {
  extendedOmissionsOk,
  isStandardType,
  libraryShapes,
  lowestFret,
  orderLibraryShapes,
  placeForm,
  shapeFits,
  soundingSummary,
} from "./shapeLibrary.ts";
import { MOVABLE_FORMS, OPEN_SHAPES } from "./shapeTables.ts";
import { makeFretboard, makeTuning, tuningPresets, type Shape } from "../fretboard/index.ts";

const shape = (text: string): Shape => text.split(" ").map((e) => (e === "x" ? "x" : Number(e)));
const text = (shapes: Shape[]): string[] => shapes.map((s) => s.join(" "));
const standard = makeFretboard();
const preset = (id: string, capo = 0) => makeFretboard(tuningPresets()[id], capo);
const chordPcs = (symbol: string, root: number): Set<number> => {
  const quality = CHORD_DICTIONARY.find((q) => q.symbol === symbol);
  if (quality === undefined) throw new Error(`no quality ${symbol}`);
  return new Set(quality.intervals.map((i) => pitchClass(root + i)));
};

describe("tables", () => {
  it("has 31 open rows and 45 movable forms", () => {
    expect(OPEN_SHAPES).toHaveLength(31);
    expect(MOVABLE_FORMS).toHaveLength(45);
    expect(text(OPEN_SHAPES.slice(0, 3).map((r) => [...r.shape]))).toEqual([
      "x 3 2 0 1 0",
      "x 0 2 2 2 0",
      "3 2 0 0 0 3",
    ]);
    expect(MOVABLE_FORMS.map((f) => f.rootString)).toEqual(MOVABLE_FORMS.map((f) => (f.form === "E" ? 0 : 1)));
  });

  it("open rows sound only their chord's tones, root in the bass, in standard tuning", () => {
    for (const row of OPEN_SHAPES) {
      expect(
        shapeFits(standard, [...row.shape], chordPcs(row.quality, row.root), row.root),
        `${row.root}${row.quality}`,
      ).toBe(true);
    }
  });

  it("movable forms placed on every root sound only chord tones, root in the bass, leaving out at most the fifth and ninths or elevenths", () => {
    for (const form of MOVABLE_FORMS) {
      const quality = CHORD_DICTIONARY.find((q) => q.symbol === form.quality)!;
      for (let root = 0; root < 12; root++) {
        const placed = placeForm(standard, form, root);
        expect(placed.length).toBeGreaterThan(0);
        for (const s of placed) {
          const label = `${form.form}-form ${form.quality} on ${root}: ${s.join(" ")}`;
          expect(shapeFits(standard, s, chordPcs(form.quality, root), root), label).toBe(true);
          const sounding = soundingSummary(standard, s)!.pcs;
          const missing = quality.intervals.filter((i) => !sounding.has(pitchClass(root + i)));
          expect(
            missing.every((i) => i === 2 || i === 5 || i === 7),
            label,
          ).toBe(true);
          expect(
            s.every((f) => f === "x" || (f >= 0 && f <= 15)),
            label,
          ).toBe(true);
        }
      }
    }
  });
});

describe("isStandardType", () => {
  it.each([
    ["standard", true],
    ["halfStepDown", true],
    ["dropD", false],
    ["dadgad", false],
    ["openE", false],
    ["bassStandard", false],
    ["ukuleleC", false],
  ])("%s → %s", (id, expected) => {
    expect(isStandardType(preset(id))).toBe(expected);
    expect(isStandardType(preset(id, 3))).toBe(expected);
  });

  it("accepts any six strings spaced 5 5 5 4 5, and nothing with another count", () => {
    expect(isStandardType(makeFretboard(makeTuning("d", "D", "D2 G2 C3 F3 A3 D4".split(" "))))).toBe(true);
    expect(isStandardType(makeFretboard(makeTuning("7", "7", "B1 E2 A2 D3 G3 B3 E4".split(" "))))).toBe(false);
    expect(isStandardType(makeFretboard(makeTuning("5", "5", "E2 A2 D3 G3 C4 F4".split(" "))))).toBe(false);
  });
});

describe("lowestFret", () => {
  it.each([
    ["x 3 2 0 1 0", 1],
    ["0 0 0 0 0 0", 0],
    ["x x x x x x", 0],
    ["x 12 11 12 12 12", 11],
    ["x x 0 7 x 5", 5],
  ])("%s → %d", (s, expected) => {
    expect(lowestFret(shape(s))).toBe(expected);
  });
});

describe("placeForm", () => {
  const eMajor = MOVABLE_FORMS[0];
  const aNinth = MOVABLE_FORMS[16];
  it.each([
    ["E-form major for E", eMajor, 4, 15, standard, ["0 2 2 1 0 0", "12 14 14 13 12 12"]],
    ["E-form major for E, max fret 12", eMajor, 4, 12, standard, ["0 2 2 1 0 0"]],
    ["A-form 9 for A (needs fret -1 at 0)", aNinth, 9, 15, standard, ["x 12 11 12 12 12"]],
    ["A-form 9 for C", aNinth, 0, 15, standard, ["x 3 2 3 3 3", "x 15 14 15 15 15"]],
    [
      "E-form major for D with capo 2 (frets from the capo)",
      eMajor,
      2,
      15,
      makeFretboard(undefined, 2),
      ["8 10 10 9 8 8"],
    ],
    [
      "E-form major for F# with capo 2",
      eMajor,
      6,
      15,
      makeFretboard(undefined, 2),
      ["0 2 2 1 0 0", "12 14 14 13 12 12"],
    ],
    ["E-form major for Eb in Eb standard", eMajor, 3, 15, preset("halfStepDown"), ["0 2 2 1 0 0", "12 14 14 13 12 12"]],
  ])("%s", (_label, form, root, maxFret, config, expected) => {
    expect(text(placeForm(config, form, root, maxFret))).toEqual(expected);
  });

  it("defaults to a maximum fret of 15", () => {
    expect(text(placeForm(standard, aNinth, 0))).toEqual(["x 3 2 3 3 3", "x 15 14 15 15 15"]);
  });
});

describe("soundingSummary and shapeFits", () => {
  it("summarises the sounding pitch classes and the lowest note's pitch class", () => {
    expect(soundingSummary(standard, shape("x 3 2 0 1 0"))).toEqual({ pcs: new Set([0, 4, 7]), bassPc: 0 });
    // The ukulele's string 0 (G4) is not its lowest note.
    expect(soundingSummary(preset("ukuleleC"), shape("0 0 0 0"))?.bassPc).toBe(0);
    expect(soundingSummary(standard, shape("x x x x x x"))).toBeNull();
  });

  it.each([
    ["x 3 2 0 1 0", [0, 4, 7], 0, true],
    ["x 3 2 0 x x", [0, 4, 7, 10], 0, true], // not every pitch class must sound
    ["x 3 2 0 1 0", [0, 4], 0, false], // G sounds but is not in the set
    ["0 3 2 0 1 0", [0, 4, 7], 0, false], // E in the bass
    ["x x x x x x", [0, 4, 7], 0, false],
  ])("%s with %j over %d → %s", (s, pcs, bass, expected) => {
    expect(shapeFits(standard, shape(s), new Set(pcs), bass)).toBe(expected);
  });
});

describe("extendedOmissionsOk", () => {
  // C root throughout.
  it.each([
    ["9", [0, 2, 4, 7, 10], true],
    ["9", [0, 2, 4, 10], true], // fifth left out
    ["9", [0, 4, 7, 10], false], // the top extension (9th) must sound
    ["9", [0, 2, 7, 10], false], // the third must sound
    ["13", [0, 4, 7, 9, 10], true], // ninth below the top extension (13th)
    ["13", [0, 2, 4, 7, 10], false], // the 13th itself is missing
    ["m11", [0, 3, 5, 10], true], // ninth and fifth left out
    ["m11", [0, 2, 3, 7, 10], false], // the 11th is the top extension
    ["7#9", [0, 4, 7, 10], false], // altered tone missing
    ["7", [0, 4, 10], false], // fewer than 5 intervals
    ["", [0, 4, 7], false],
    ["nonsense", [0, 4, 7], false],
  ])("C%s over %j → %s", (symbol, pcs, expected) => {
    expect(extendedOmissionsOk(symbol, 0, new Set(pcs))).toBe(expected);
  });
});

describe("libraryShapes and orderLibraryShapes", () => {
  const ordered = (config: ReturnType<typeof makeFretboard>, notes: number[], maxFret?: number): string[] =>
    text(orderLibraryShapes(config, libraryShapes(config, notes, maxFret === undefined ? {} : { maxFret }), notes[0]));

  it("gives candidates open rows first, then forms in table order", () => {
    expect(text(libraryShapes(standard, [48, 52, 55]))).toEqual(["x 3 2 0 1 0", "8 10 10 9 8 8", "x 3 5 5 5 3"]);
  });

  it.each([
    ["C3 E3 G3", standard, [48, 52, 55], undefined, ["x 3 2 0 1 0", "x 3 5 5 5 3", "8 10 10 9 8 8"]],
    [
      "open E chord",
      standard,
      [40, 47, 52, 56, 59, 64],
      undefined,
      ["0 2 2 1 0 0", "x 7 9 9 9 7", "12 14 14 13 12 12"],
    ],
    ["open E chord, max fret 12", standard, [40, 47, 52, 56, 59, 64], 12, ["0 2 2 1 0 0", "x 7 9 9 9 7"]],
    ["C E Bb (no fifth)", standard, [48, 52, 58], undefined, []],
    ["C/E", standard, [52, 55, 60], undefined, []],
    ["A9", standard, [45, 49, 52, 55, 59], undefined, ["x 12 11 12 12 12"]],
    ["capo 2, D3 F#3 A3", preset("standard", 2), [50, 54, 57], undefined, ["x 3 5 5 5 3", "8 10 10 9 8 8"]],
    [
      "Eb standard, Eb3 G3 Bb3",
      preset("halfStepDown"),
      [51, 55, 58],
      undefined,
      ["x 7 9 9 9 7", "12 14 14 13 12 12", "0 2 2 1 0 0"],
    ],
    ["drop D, C3 E3 G3", preset("dropD"), [48, 52, 55], undefined, []],
    ["bass, C3 E3 G3", preset("bassStandard"), [48, 52, 55], undefined, []],
    ["ukulele, C3 E3 G3", preset("ukuleleC"), [48, 52, 55], undefined, []],
    ["no notes", standard, [], undefined, []],
    ["a single note", standard, [60], undefined, []],
  ])("%s", (_label, config, notes, maxFret, expected) => {
    expect(ordered(config, notes, maxFret)).toEqual(expected);
  });

  it("orders by distance of the lowest note, open rows first, then lowest fret; drops silent and repeated note sets", () => {
    const shapes = [
      shape("x x x x x x"),
      shape("8 10 10 9 8 8"), // C3, fret 8
      shape("x 3 5 5 5 3"), // C3, fret 3
      shape("x 15 14 x x x"), // C4: far away
      shape("x 3 2 0 1 0"), // C3, an open row
      shape("x 3 5 5 5 3"), // repeated
    ];
    expect(text(orderLibraryShapes(standard, shapes, 48))).toEqual([
      "x 3 2 0 1 0",
      "x 3 5 5 5 3",
      "8 10 10 9 8 8",
      "x 15 14 x x x",
    ]);
  });

  it("keeps input order between equal entries", () => {
    const a = shape("x 3 5 x x x");
    const b = shape("x 3 x 5 x x");
    expect(orderLibraryShapes(standard, [a, b], 48)).toEqual([a, b]);
    expect(orderLibraryShapes(standard, [b, a], 48)).toEqual([b, a]);
  });

  it("counts a shape as open when its text equals an open row, whatever the tuning", () => {
    // In Eb standard the E form at fret 0 reads 0 2 2 1 0 0, like the open E
    // row: at equal distance it precedes an all-open shape of lower fret.
    const config = preset("halfStepDown");
    const eForm = shape("0 2 2 1 0 0"); // lowest note 39
    const openString = shape("x 0 x x x x"); // lowest note 44, fret 0
    expect(text(orderLibraryShapes(config, [openString, eForm], 41.5))).toEqual(["0 2 2 1 0 0", "x 0 x x x x"]);
  });

  it("returns shapes that can be changed without touching the table", () => {
    const shapes = libraryShapes(standard, [48, 52, 55]);
    shapes[0][0] = 7;
    expect(text(libraryShapes(standard, [48, 52, 55]))[0]).toBe("x 3 2 0 1 0");
  });
});
