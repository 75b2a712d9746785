import { describe, expect, it } from "vitest";
import {
  DEFAULT_NAMES,
  FLAT_NAMES,
  SHARP_NAMES,
  accidentals,
  degreeOf,
  mod,
  noteName,
  noteToMidi,
  octaveOf,
  parseNote,
  pitchClass,
  pitchClassName,
  sortedUnique,
  spellDegree,
  type SpellingMode,
} from "./notes.ts";

const MODES: SpellingMode[] = ["sharp", "flat", "default"];

describe("mod", () => {
  it.each([
    [-1, 12, 11],
    [-12, 12, 0],
    [-13, 12, 11],
    [25, 12, 1],
    [0, 7, 0],
    [-8, 7, 6],
  ])("mod(%d, %d) = %d", (v, m, r) => {
    expect(Object.is(mod(v, m), r)).toBe(true);
  });
});

describe("pitch class and octave", () => {
  it.each([
    [60, 0, 4],
    [61, 1, 4],
    [59, 11, 3],
    [0, 0, -1],
    [-1, 11, -2],
    [127, 7, 9],
    [60.5, 1, 4],
    [59.5, 0, 4],
    [-0.5, 0, -1],
    [60.4, 0, 4],
  ])("%d has pitch class %d and octave %d", (x, pc, oct) => {
    expect(Object.is(pitchClass(x), pc)).toBe(true);
    expect(octaveOf(x)).toBe(oct);
  });
});

describe("names", () => {
  it("has the three tables", () => {
    expect(SHARP_NAMES.join(" ")).toBe("C C# D D# E F F# G G# A A# B");
    expect(FLAT_NAMES.join(" ")).toBe("C Db D Eb E F Gb G Ab A Bb B");
    expect(DEFAULT_NAMES.join(" ")).toBe("C C# D Eb E F F# G Ab A Bb B");
  });

  it.each([
    [61, "default", "C#4"],
    [61, "sharp", "C#4"],
    [61, "flat", "Db4"],
    [63, "default", "Eb4"],
    [63, "flat", "Eb4"],
    [63, "sharp", "D#4"],
    [0, "default", "C-1"],
    [-1, "default", "B-2"],
    [127, "default", "G9"],
    [60.5, "default", "C#4"],
    [46, "default", "Bb2"],
    [66, "bogus", "F#4"],
  ])("noteName(%d, %s) = %s", (x, mode, name) => {
    expect(noteName(x, mode as SpellingMode)).toBe(name);
  });

  it("uses the default table without a mode", () => {
    expect(noteName(68)).toBe("Ab4");
    expect(pitchClassName(70)).toBe("Bb");
  });

  it.each([
    [-1, "B"],
    [-13, "B"],
    [-11, "C#"],
    [132, "C"],
  ])("pitchClassName accepts %d", (x, name) => {
    expect(pitchClassName(x)).toBe(name);
  });
});

describe("parseNote / noteToMidi", () => {
  it.each([
    ["C4", 60],
    ["c4", 60],
    ["  A4 \t", 69],
    ["E", 64],
    ["Cb4", 59],
    ["B#3", 60],
    ["Ebb2", 38],
    ["C-1", 0],
    ["G9", 127],
    ["G#9", 128],
    ["C-2", -12],
    ["bb3", 58],
    ["Bb", 70],
    ["C#", 61],
    ["Db-1", 1],
    ["F##4", 67],
    ["b", 71],
    ["bbb", 69],
    ["C04", 60],
  ])("%j is note %d", (text, n) => {
    expect(noteToMidi(text)).toBe(n);
  });

  it.each([
    ["Cb", -1, 4],
    ["B#", 12, 4],
    ["Ebb2", 2, 2],
    ["F##", 7, 4],
    ["g-3", 7, -3],
  ])("parseNote(%j) keeps the raw pitch class", (text, rawPc, octave) => {
    expect(parseNote(text)).toEqual({ rawPc, octave });
  });

  it.each(["H2", "C#x", "C 4", "", "4", " ", "C4 x", "C+4", "C-", "Cs4", "C4.0", "C\u266f4", " H2 "])(
    "rejects %j quoting it as passed",
    (text) => {
      const message = `Invalid note name: "${text}"`;
      expect(() => parseNote(text)).toThrow(message);
      expect(() => noteToMidi(text)).toThrowError(new Error(message));
    },
  );

  it("rejects a value that is not text", () => {
    expect(() => parseNote(60 as unknown as string)).toThrow('Invalid note name: "60"');
  });

  it.each(MODES)("noteToMidi(noteName(n, %s)) === n over 0..127", (mode) => {
    for (let n = 0; n <= 127; n++) expect(noteToMidi(noteName(n, mode))).toBe(n);
  });

  it("round-trips every letter and accidental count through parseNote", () => {
    for (const letter of "CDEFGABcdefgab") {
      for (let acc = -3; acc <= 3; acc++) {
        for (const octave of [-1, 0, 4, 9]) {
          const text = letter + accidentals(acc) + octave;
          const p = parseNote(text);
          expect(p.octave).toBe(octave);
          expect(mod(p.rawPc - acc, 12)).toBe(pitchClass(noteToMidi(letter.toUpperCase() + "4")));
          expect(noteToMidi(text)).toBe((octave + 1) * 12 + p.rawPc);
        }
      }
    }
  });
});

describe("accidentals", () => {
  it.each([
    [0, ""],
    [1, "#"],
    [2, "##"],
    [-1, "b"],
    [-2, "bb"],
    [-6, "bbbbbb"],
    [7, "#######"],
    [-8, "bbbbbbbb"],
  ])("accidentals(%d) = %j", (n, text) => {
    expect(accidentals(n)).toBe(text);
  });
});

describe("spellDegree", () => {
  it.each([
    ["C", 3, 3, "Eb"],
    ["G#", 7, 7, "F##"],
    ["Ab", 3, 0, "C"],
    ["E", 5, 10, "Bb"],
    ["B", 4, 5, "E#"],
    ["F#", 3, 10, "A#"],
    ["C", 4, 6, "F#"],
    ["C", 5, 6, "Gb"],
    ["C", 1, 6, "Cbbbbbb"],
    ["C", 7, 9, "Bbb"],
    ["C", 2, 3, "D#"],
    ["B", 6, 20, "G#"],
    ["  g#m", 3, 11, "B"],
    ["", 3, 3, "Eb"],
    ["?", 3, 1, "C#"],
    ["H", 3, 8, "Ab"],
  ])("spellDegree(%j, %d, %d) = %s", (root, degree, pc, text) => {
    expect(spellDegree(root, degree, pc)).toBe(text);
  });
});

describe("degreeOf", () => {
  const major = [0, 4, 7];
  const minor = [0, 3, 7];
  const dom7sharp9 = [0, 3, 4, 7, 10];
  const dom7flat5 = [0, 4, 6, 10];
  const dom7sharp11 = [0, 4, 6, 7, 10];
  const dim7 = [0, 3, 6, 9];
  const six = [0, 4, 7, 9];
  const m7b5 = [0, 3, 6, 10];
  const dimMaj7 = [0, 3, 6, 11];
  const aug = [0, 4, 8];
  const seven13 = [0, 4, 7, 8, 10];
  it.each([
    [0, major, 1],
    [1, major, 2],
    [2, major, 2],
    [3, dom7sharp9, 2],
    [3, minor, 3],
    [4, major, 3],
    [5, major, 4],
    [6, dom7sharp11, 4],
    [6, dom7flat5, 5],
    [7, major, 5],
    [8, seven13, 6],
    [8, aug, 5],
    [9, dim7, 7],
    [9, six, 6],
    [9, m7b5, 6],
    [9, dimMaj7, 6],
    [10, major, 7],
    [11, major, 7],
    [15, dom7sharp9, 2],
    [-3, dim7, 7],
  ])("degreeOf(%d, %j) = %d", (interval, list, degree) => {
    expect(degreeOf(interval, list)).toBe(degree);
  });

  it.each([
    [3, dom7sharp9, "D#"],
    [3, minor, "Eb"],
    [6, dom7flat5, "Gb"],
    [6, dom7sharp11, "F#"],
    [9, dim7, "Bbb"],
    [9, six, "A"],
  ])("interval %d above C in %j is written %s", (interval, list, text) => {
    expect(spellDegree("C", degreeOf(interval, list), interval)).toBe(text);
  });
});

describe("sortedUnique", () => {
  it.each([
    [[], []],
    [[5], [5]],
    [
      [3, 1, 3, 2, 1],
      [1, 2, 3],
    ],
    [
      [10, 9, 100, -1, 10],
      [-1, 9, 10, 100],
    ],
  ])("sortedUnique(%j) = %j", (input, output) => {
    const copy = input.slice();
    expect(sortedUnique(input)).toEqual(output);
    expect(input).toEqual(copy);
  });
});
