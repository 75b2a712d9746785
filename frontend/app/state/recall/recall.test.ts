import { describe, expect, it } from "vitest";
import { chordLabel, mergeRecall, recallLabel, recallPayload } from "./recall.ts";
import type { RecallEntry } from "../types.ts";

function chord(symbol: string, notes: number[], settledAt?: number): RecallEntry {
  return { symbol, shape: notes.map(() => 0), notes, settledAt };
}

const C5 = [48, 55];
const C = [48, 52, 55];
const C_HIGH = [60, 64, 67];
const AM = [45, 48, 52];
const F = [41, 45, 48];
const G = [43, 47, 50];
const DM = [50, 53, 57];

describe("merging a settled chord into the recent chords", () => {
  it.each<[string, RecallEntry[], RecallEntry, string[]]>([
    ["a fuller chord within 4 s replaces the last", [chord("C5", C5, 0)], chord("C", C, 3999), ["C:48,52,55"]],
    ["a fuller chord 4 s later is appended", [chord("C5", C5, 0)], chord("C", C, 4000), ["C5:48,55", "C:48,52,55"]],
    ["a thinner chord within 4 s is dropped", [chord("C", C, 0)], chord("C5", C5, 2000), ["C:48,52,55"]],
    ["a thinner chord 4 s later is appended", [chord("C", C, 0)], chord("C5", C5, 4000), ["C:48,52,55", "C5:48,55"]],
    [
      "the same chord on the same notes is ignored however late",
      [chord("C", C, 0)],
      chord("C", C, 60000),
      ["C:48,52,55"],
    ],
    [
      "the same chord in another voicing replaces the last, however late",
      [chord("Am", AM, 0), chord("C", C, 0)],
      chord("C", C_HIGH, 60000),
      ["Am:45,48,52", "C:60,64,67"],
    ],
    [
      "the same chord with a note doubled replaces the last",
      [chord("C", C, 0)],
      chord("C", [...C, 60], 9000),
      ["C:48,52,55,60"],
    ],
    [
      "the same chord in another voicing replaces a restored last entry",
      [chord("C", C)],
      chord("C", C_HIGH, 10),
      ["C:60,64,67"],
    ],
    [
      "the same symbol on other pitch classes is appended",
      [chord("C", C, 0)],
      chord("C", [48, 52], 9000),
      ["C:48,52,55", "C:48,52"],
    ],
    [
      "another chord of equal size is appended",
      [chord("C", C, 0)],
      chord("Am", AM, 500),
      ["C:48,52,55", "Am:45,48,52"],
    ],
    ["a restored last entry is never replaced", [chord("C5", C5)], chord("C", C, 10), ["C5:48,55", "C:48,52,55"]],
    ["a restored last entry never swallows", [chord("C", C)], chord("C5", C5, 10), ["C:48,52,55", "C5:48,55"]],
    [
      "a fifth distinct chord removes the oldest",
      [chord("C", C, 0), chord("Am", AM, 5000), chord("F", F, 10000), chord("G", G, 15000)],
      chord("Dm", DM, 20000),
      ["Am:45,48,52", "F:41,45,48", "G:43,47,50", "Dm:50,53,57"],
    ],
  ])("%s", (_, list, entry, expected) => {
    const merged = mergeRecall(list, entry);
    expect(merged.map((e) => `${e.symbol}:${e.notes.join(",")}`)).toEqual(expected);
  });
});

describe("export labels and payload", () => {
  it.each([
    ["C", "C"],
    ["  Am7 ", "Am7"],
    ["   ", "plavo-chord"],
    ["", "plavo-chord"],
  ])("chord label of %j is %j", (symbol, label) => {
    expect(chordLabel(symbol)).toBe(label);
  });

  it.each<[string[], string]>([
    [["C/E", "Am7", "F"], "CE_Am7_F"],
    [['a\\b/c:d*e?f"g<h>i|j k\tl'], "abcdefghijkl"],
    [["/", " "], "_"],
    [["/"], "plavo-chord"],
    [[], "plavo-chord"],
  ])("sequence label of %j is %j", (symbols, label) => {
    expect(recallLabel(symbols.map((s) => chord(s, C)))).toBe(label);
  });

  it("packs the strip oldest first", () => {
    expect(recallPayload([chord("C", C), chord("Am", [45, 48, 52, 57])])).toEqual([
      2, 3, 48, 52, 55, 4, 45, 48, 52, 57,
    ]);
    expect(recallPayload([])).toEqual([0]);
  });
});
