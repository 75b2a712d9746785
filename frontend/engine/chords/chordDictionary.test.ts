import { describe, expect, it } from "vitest";
import { CHORD_DICTIONARY, isDominantFamily, isMinorFamily } from "./chordDictionary.ts";

const symbols = CHORD_DICTIONARY.map((q) => q.symbol);

describe("chord dictionary", () => {
  it("holds 59 qualities in the fixed order", () => {
    expect(symbols).toEqual([
      "",
      "m",
      "dim",
      "aug",
      "sus4",
      "sus2",
      "sus2sus4",
      "5",
      "6",
      "m6",
      "6/9",
      "m6/9",
      "7",
      "maj7",
      "m7",
      "mMaj7",
      "dim7",
      "m7b5",
      "7b5",
      "7#5",
      "m7#5",
      "maj7#5",
      "dimMaj7",
      "7sus4",
      "7sus2",
      "add9",
      "madd9",
      "add11",
      "madd11",
      "9",
      "maj9",
      "m9",
      "mMaj9",
      "9b5",
      "9#5",
      "9#11",
      "add9#11",
      "sus9",
      "m11",
      "maj11",
      "7#11",
      "maj7#11",
      "13",
      "m13",
      "maj13",
      "sus13",
      "7b9",
      "7#9",
      "7b13",
      "7b9b5",
      "7b9#5",
      "7#9b5",
      "7#9#5",
      "13b9",
      "13#11",
      "maj9#11",
      "7#9b13",
      "m7b9",
      "m9b5",
    ]);
  });

  it("has distinct, ascending interval lists that start at the root", () => {
    const seen = new Set<string>();
    for (const q of CHORD_DICTIONARY) {
      expect(q.intervals[0]).toBe(0);
      for (let i = 1; i < q.intervals.length; i++) {
        expect(q.intervals[i]).toBeGreaterThan(q.intervals[i - 1]);
        expect(q.intervals[i]).toBeLessThanOrEqual(11);
      }
      seen.add(q.intervals.join(","));
    }
    expect(seen.size).toBe(CHORD_DICTIONARY.length);
  });

  it.each([
    [0, "", "major", [0, 4, 7]],
    [6, "sus2sus4", "suspended second-fourth", [0, 2, 5, 7]],
    [7, "5", "power chord (no third)", [0, 7]],
    [17, "m7b5", "half-diminished seventh", [0, 3, 6, 10]],
    [19, "7#5", "dominant seventh sharp five (augmented seventh)", [0, 4, 8, 10]],
    [37, "sus9", "suspended ninth", [0, 2, 5, 7, 10]],
    [54, "13#11", "dominant thirteenth sharp eleventh", [0, 4, 6, 9, 10]],
    [55, "maj9#11", "major ninth sharp eleventh (lydian)", [0, 2, 4, 6, 7, 11]],
    [56, "7#9b13", "dominant seventh sharp nine flat thirteen", [0, 3, 4, 7, 8, 10]],
    [58, "m9b5", "minor ninth flat five", [0, 2, 3, 6, 10]],
  ])("entry %i is %j (%s)", (index, symbol, fullName, intervals) => {
    const q = CHORD_DICTIONARY[index];
    expect(q.symbol).toBe(symbol);
    expect(q.fullName).toBe(fullName);
    expect(q.intervals).toEqual(intervals);
  });

  it("lists aliases exactly where there are some, and leaves the field out elsewhere", () => {
    const withAliases = CHORD_DICTIONARY.filter((q) => "aliases" in q).map((q) => [q.symbol, q.aliases]);
    expect(withAliases).toEqual([
      ["sus2sus4", ["sus4add9"]],
      ["m7b5", ["ø7"]],
      ["7#5", ["aug7"]],
      ["sus9", ["11", "9sus4"]],
      ["sus13", ["13sus4"]],
    ]);
  });

  it("derives the dominant family", () => {
    expect(CHORD_DICTIONARY.filter(isDominantFamily).map((q) => q.symbol)).toEqual([
      "7",
      "7b5",
      "7#5",
      "7sus4",
      "7sus2",
      "9",
      "9b5",
      "9#5",
      "9#11",
      "sus9",
      "7#11",
      "13",
      "sus13",
      "7b9",
      "7#9",
      "7b13",
      "7b9b5",
      "7b9#5",
      "7#9b5",
      "7#9#5",
      "13b9",
      "13#11",
      "7#9b13",
    ]);
  });

  it("derives the minor family", () => {
    expect(CHORD_DICTIONARY.filter(isMinorFamily).map((q) => q.symbol)).toEqual([
      "m",
      "dim",
      "m6",
      "m6/9",
      "m7",
      "mMaj7",
      "dim7",
      "m7b5",
      "m7#5",
      "dimMaj7",
      "madd9",
      "madd11",
      "m9",
      "mMaj9",
      "m11",
      "m13",
      "m7b9",
      "m9b5",
    ]);
  });

  it.each([
    [{ symbol: "°7", fullName: "", intervals: [0, 3, 6, 9] }, true],
    [{ symbol: "maj7", fullName: "", intervals: [0, 4, 7, 11] }, false],
    [{ symbol: "mMaj7", fullName: "", intervals: [0, 3, 7, 11] }, true],
  ])("classes %j as minor: %s", (quality, minor) => {
    expect(isMinorFamily(quality)).toBe(minor);
  });

  it("cannot be changed by a caller", () => {
    expect(Object.isFrozen(CHORD_DICTIONARY)).toBe(true);
    expect(Object.isFrozen(CHORD_DICTIONARY[12])).toBe(true);
    expect(Object.isFrozen(CHORD_DICTIONARY[12].intervals)).toBe(true);
  });
});
