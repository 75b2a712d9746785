import { describe, expect, it } from "vitest";
import { noteName } from "../pitch/index.ts";
import {
  defaultTuning,
  fretNote,
  makeFretboard,
  makeTuning,
  openStringNote,
  parseTuningText,
  shapeNotes,
  stringCount,
  tuningPresetList,
  tuningPresets,
  type Shape,
} from "./tunings.ts";

const PRESET_TABLE: [string, string, number[]][] = [
  ["standard", "Standard (E A D G B E)", [40, 45, 50, 55, 59, 64]],
  ["dropD", "Drop D (D A D G B E)", [38, 45, 50, 55, 59, 64]],
  ["dadgad", "DADGAD (D A D G A D)", [38, 45, 50, 55, 57, 62]],
  ["openG", "Open G (D G D G B D)", [38, 43, 50, 55, 59, 62]],
  ["openD", "Open D (D A D F# A D)", [38, 45, 50, 54, 57, 62]],
  ["openE", "Open E (E B E G# B E)", [40, 47, 52, 56, 59, 64]],
  ["halfStepDown", "Eb Standard (Eb Ab Db Gb Bb Eb)", [39, 44, 49, 54, 58, 63]],
  ["dropC", "Drop C (C G C F A D)", [36, 43, 48, 53, 57, 62]],
  ["bassStandard", "Bass Standard (E A D G)", [28, 33, 38, 43]],
  ["ukuleleC", "Ukulele (G C E A)", [67, 60, 64, 69]],
];

const standard = () => makeFretboard();
const withCapo = (capo: number, id = "standard") => makeFretboard(tuningPresets()[id], capo);
const shape = (text: string): Shape => text.split(" ").map((e) => (e === "x" ? "x" : Number(e)));

describe("presets", () => {
  it("lists the ten presets in order, keyed by id", () => {
    const presets = tuningPresets();
    expect(Object.keys(presets)).toEqual(PRESET_TABLE.map((p) => p[0]));
    expect(tuningPresetList().map((t) => t.id)).toEqual(PRESET_TABLE.map((p) => p[0]));
    for (const [id, name, strings] of PRESET_TABLE) {
      expect(presets[id]).toEqual({ id, name, strings });
    }
  });

  it("cannot be changed by a caller", () => {
    const std = tuningPresets().standard;
    expect(() => {
      (std.strings as number[])[0] = 0;
    }).toThrow();
    expect(defaultTuning().strings[0]).toBe(40);
  });

  it("defaults to standard tuning", () => {
    expect(defaultTuning().id).toBe("standard");
    expect(defaultTuning()).toBe(tuningPresets().standard);
  });

  it.each(PRESET_TABLE)("%s has the expected string count", (id, _name, strings) => {
    expect(stringCount(withCapo(0, id))).toBe(strings.length);
  });
});

describe("makeTuning", () => {
  it("converts note names", () => {
    expect(makeTuning("mine", "Mine", ["B1", "E2", "a2", "D3", "G3", "B3", "E4"])).toEqual({
      id: "mine",
      name: "Mine",
      strings: [35, 40, 45, 50, 55, 59, 64],
    });
  });

  it("raises the note-name error", () => {
    expect(() => makeTuning("x", "X", ["E2", "H2", "D3"])).toThrow('Invalid note name: "H2"');
  });
});

describe("makeFretboard", () => {
  it("defaults to standard tuning without a capo", () => {
    expect(makeFretboard()).toEqual({ tuning: defaultTuning(), capo: 0 });
  });

  it.each([
    [-1, "Capo must be a non-negative integer, got -1"],
    [1.5, "Capo must be a non-negative integer, got 1.5"],
    [NaN, "Capo must be a non-negative integer, got NaN"],
    [Infinity, "Capo must be a non-negative integer, got Infinity"],
  ])("rejects capo %d", (capo, message) => {
    expect(() => makeFretboard(defaultTuning(), capo)).toThrowError(new Error(message));
  });

  it("accepts any non-negative integer capo", () => {
    expect(makeFretboard(defaultTuning(), 7).capo).toBe(7);
  });
});

describe("openStringNote / fretNote", () => {
  it.each([
    [0, 0, 0, 40],
    [0, 1, 3, 48],
    [2, 5, 12, 78],
    [3, 0, 0, 43],
    [0, 3, 24, 79],
  ])("capo %d, string %d, fret %d is note %d", (capo, s, fret, note) => {
    expect(fretNote(withCapo(capo), s, fret)).toBe(note);
    expect(fretNote(withCapo(capo), s, fret)).toBe(openStringNote(withCapo(capo), s) + fret);
  });

  it("moves every note up by the capo", () => {
    for (const [id] of PRESET_TABLE) {
      for (let capo = 0; capo <= 7; capo++) {
        const board = withCapo(capo, id);
        for (let s = 0; s < stringCount(board); s++) {
          expect(openStringNote(board, s)).toBe(tuningPresets()[id].strings[s] + capo);
          for (let f = 0; f <= 15; f++) {
            expect(fretNote(board, s, f)).toBe(fretNote(withCapo(0, id), s, f + capo));
          }
        }
      }
    }
  });

  it.each([6, -1, 1.5, NaN])("string index %d fails in standard tuning", (index) => {
    expect(() => openStringNote(standard(), index)).toThrowError(
      new Error(`String index ${index} out of range for tuning "standard"`),
    );
  });

  it("names the tuning's id in the string index message", () => {
    expect(() => fretNote(withCapo(0, "ukuleleC"), 4, 0)).toThrow('String index 4 out of range for tuning "ukuleleC"');
  });

  it.each([
    [-1, "Fret must be a non-negative integer, got -1"],
    [1.5, "Fret must be a non-negative integer, got 1.5"],
    [NaN, "Fret must be a non-negative integer, got NaN"],
  ])("rejects fret %d", (fret, message) => {
    expect(() => fretNote(standard(), 0, fret)).toThrowError(new Error(message));
  });
});

describe("shapeNotes", () => {
  it.each([
    ["standard", 0, "x 3 2 0 1 0", [48, 52, 55, 60, 64]],
    ["standard", 2, "x 3 2 0 1 0", [50, 54, 57, 62, 66]],
    ["standard", 0, "x x x x x x", []],
    ["ukuleleC", 0, "0 0 0 0", [60, 64, 67, 69]],
    ["standard", 0, "x 5 x", [50]],
    ["standard", 0, "5 0 x x x x", [45, 45]],
    ["standard", 0, "0 0", [40, 45]],
    ["standard", 0, "12 0 0 x x x", [45, 50, 52]],
    ["dropD", 3, "0 0 0 x x x", [41, 48, 53]],
    ["standard", 0, "x x x x x x x x", []],
  ])("%s capo %d: %s", (id, capo, text, notes) => {
    expect(shapeNotes(withCapo(capo, id), shape(text))).toEqual(notes);
  });

  it("skips entries left untouched", () => {
    expect(shapeNotes(standard(), [null, 3, undefined, 0])).toEqual([48, 55]);
  });

  it("agrees with fretNote under a capo", () => {
    const shapes = ["3 2 0 0 0 3", "x 0 2 2 2 0", "1 3 3 2 1 1", "x x 0 2 3 2"];
    for (const text of shapes) {
      for (let capo = 0; capo <= 9; capo++) {
        const board = withCapo(capo);
        const expected = shape(text)
          .flatMap((f, s) => (f === "x" ? [] : [fretNote(board, s, f)]))
          .sort((a, b) => a - b);
        expect(shapeNotes(board, shape(text))).toEqual(expected);
        expect(shapeNotes(board, shape(text))).toEqual(
          shapeNotes(
            withCapo(0),
            shape(text).map((f) => (f === "x" ? f : f + capo)),
          ),
        );
      }
    }
  });

  it.each([
    ["0 0 0 0 0 0 0", 'String index 6 out of range for tuning "standard"'],
    ["x 3 -1 0 1 0", "Fret must be a non-negative integer, got -1"],
    ["x 3 2.5 0 1 0", "Fret must be a non-negative integer, got 2.5"],
  ])("rejects %s", (text, message) => {
    expect(() => shapeNotes(standard(), shape(text))).toThrowError(new Error(message));
  });
});

describe("parseTuningText", () => {
  it.each([
    ["E2 A2 D3 G3 B3 E4", [40, 45, 50, 55, 59, 64]],
    ["D2,A2  D3, G3,,B3 ,  E4", [38, 45, 50, 55, 59, 64]],
    ["  \tE2\nA2 D3  ", [40, 45, 50]],
    ["G9 C4 E4", [127, 60, 64]],
    ["C-1 c#2 Ebb3", [0, 37, 50]],
    ["bb1 B1 f##2", [34, 35, 43]],
    ["B0 E1 A1 D2 G2 C3 F3 B3", [23, 28, 33, 38, 43, 48, 53, 59]],
    [",E2,A2,D3,", [40, 45, 50]],
  ])("%j gives %j", (text, strings) => {
    expect(parseTuningText(text)).toEqual({ ok: true, strings });
  });

  it.each([
    [42, "Tuning input must be a string"],
    [null, "Tuning input must be a string"],
    [undefined, "Tuning input must be a string"],
    [["E2", "A2", "D3"], "Tuning input must be a string"],
    ["", "Expected 3-8 strings, got 0"],
    [" , ,", "Expected 3-8 strings, got 0"],
    ["E2 A2", "Expected 3-8 strings, got 2"],
    ["E2 A2 D3 G3 B3 E4 A4 D5 G5", "Expected 3-8 strings, got 9"],
    ["E A D", 'Missing octave (e.g. "D2"): "E"'],
    ["E2 H2 D3", 'Missing octave (e.g. "D2"): "H2"'],
    ["E2 A2 D3?", 'Missing octave (e.g. "D2"): "D3?"'],
    ["E2 A#-x D3", 'Missing octave (e.g. "D2"): "A#-x"'],
    ["G#9 C4 E4", 'Note out of MIDI range: "G#9"'],
    ["C-2 A2 D3", 'Note out of MIDI range: "C-2"'],
    ["Cb-1 A2 D3", 'Note out of MIDI range: "Cb-1"'],
    ["E2 C99999 E", 'Note out of MIDI range: "C99999"'],
    ["E2 A D3 C99", 'Missing octave (e.g. "D2"): "A"'],
  ])("%j fails with %j", (input, error) => {
    expect(parseTuningText(input)).toEqual({ ok: false, error });
  });

  it("round-trips every note name 0..127", () => {
    for (let n = 0; n + 2 <= 127; n++) {
      const text = `${noteName(n, "flat")} ${noteName(n + 1, "sharp")},${noteName(n + 2)}`;
      const result = parseTuningText(text);
      expect(result).toEqual({ ok: true, strings: [n, n + 1, n + 2] });
    }
  });
});
