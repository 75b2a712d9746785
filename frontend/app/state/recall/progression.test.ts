import { describe, expect, it } from "vitest";
import { makeFretboard, shapeNotes, type Shape } from "../../../engine/index.ts";
import { progressionNumerals, progressionView, voiceLedEntries } from "./progression.ts";
import type { RecallEntry } from "../types.ts";

const standard = makeFretboard();

function entry(symbol: string, text: string): RecallEntry {
  const shape: Shape = text.split(" ").map((e) => (e === "x" ? "x" : Number(e)));
  return { symbol, shape, notes: shapeNotes(standard, shape) };
}

// Barre shapes as captured; their voice-led shapes are the open chords.
const C_BARRE = entry("C", "x 3 5 5 5 3");
const G_BARRE = entry("G", "3 5 5 4 3 3");
const AM_BARRE = entry("Am", "5 7 7 5 5 5");
const F_BARRE = entry("F", "1 3 3 2 1 1");
const EM = entry("Em", "0 2 2 0 0 0");
const D = entry("D", "x x 0 2 3 2");

describe("progressionNumerals", () => {
  it.each<[string, RecallEntry[], string | null, string[]]>([
    ["I-V-vi-IV", [C_BARRE, G_BARRE, AM_BARRE, F_BARRE], "C major", ["I", "V", "vi", "IV"]],
    // A loop that opens on a minor chord is heard in that minor key.
    ["i-VI-III-VII", [AM_BARRE, F_BARRE, C_BARRE, G_BARRE], "A minor", ["i", "VI", "III", "VII"]],
    ["Em-C-G-D", [EM, C_BARRE, G_BARRE, D], "E minor", ["i", "VI", "III", "VII"]],
    ["a single chord", [C_BARRE], null, [""]],
    ["no chords", [], null, []],
  ])("%s", (_name, list, key, numerals) => {
    const result = progressionNumerals(list);
    expect(result.estimated === null ? null : `${result.estimated.tonicName} ${result.estimated.mode}`).toBe(key);
    expect(result.numerals).toEqual(numerals);
  });

  it("writes a slash chord's bass", () => {
    const cOverE = entry("C/E", "0 3 2 0 1 0");
    expect(progressionNumerals([cOverE, G_BARRE, AM_BARRE, F_BARRE]).numerals[0]).toBe("I/E");
  });
});

describe("progressionView", () => {
  const list = [C_BARRE, G_BARRE, AM_BARRE, F_BARRE];
  const numbered = progressionNumerals(list);

  it("with Smooth off recalls and exports the stored entries", () => {
    const view = progressionView(list, numbered, null);
    expect(view.keyLabel).toBe("in C major");
    expect(view.chipEntries).toBe(list);
    expect(view.moved).toEqual([false, false, false, false]);
    expect(view.payload).toEqual([4, ...list.flatMap((e) => [e.notes.length, ...e.notes])]);
  });

  it("with Smooth on recalls and exports the voice-led shapes under the stored symbols", () => {
    const led = voiceLedEntries(standard, list);
    const view = progressionView(list, numbered, led);
    expect(view.chipEntries.map((e) => e.shape.join(" "))).toEqual([
      "x 3 2 0 1 0",
      "3 2 0 0 0 3",
      "x 0 2 2 1 0",
      "x x 3 2 1 1",
    ]);
    expect(view.chipEntries.map((e) => e.symbol)).toEqual(["C", "G", "Am", "F"]);
    expect(view.moved).toEqual([true, true, true, true]);
    expect(view.payload).toEqual([
      4, 5, 48, 52, 55, 60, 64, 6, 43, 47, 50, 55, 59, 67, 5, 45, 52, 57, 60, 64, 4, 53, 57, 60, 65,
    ]);
    // The numerals belong to the chords as captured.
    expect(view.numerals).toEqual(["I", "V", "vi", "IV"]);
  });

  it("marks only the chips whose shape changed", () => {
    const openC = entry("C", "x 3 2 0 1 0");
    const led = voiceLedEntries(standard, [openC, G_BARRE]);
    expect(progressionView([openC, G_BARRE], progressionNumerals([openC, G_BARRE]), led).moved).toEqual([false, true]);
  });
});
