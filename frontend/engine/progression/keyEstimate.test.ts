import { describe, expect, it } from "vitest";
import { chordHistogram, estimateKey, rankKeys, type KeyMode } from "./keyEstimate.ts";
import { noteToMidi } from "../pitch/index.ts";

/** "C4 E4 G4 | G3 B3 D4" -> note lists. */
const progression = (text: string): number[][] =>
  text.split("|").map((chord) => chord.trim().split(/\s+/).filter(Boolean).map(noteToMidi));

const C = "C4 E4 G4";
const G = "G3 B3 D4";
const Am = "A3 C4 E4";
const F = "F3 A3 C4";
const Em = "E3 G3 B3";
const D = "D4 F#4 A4";

// Hand computation for the four chords C, G, Am, F in any order. The histogram
// counts C 3, E 2, G 2, A 2, D 1, F 1, B 1 and 0 for C#, Eb, F#, Ab, Bb; its
// mean is 1, so its deviations are count - 1 and their squares sum to 12.
// Covariance with a profile = sum of (count - 1) x weight:
//   C major: 2(6.35) + 4.38 + 5.19 + 3.66 - (2.23 + 2.33 + 2.52 + 2.39 + 2.29) = 14.17
//   A minor: 2(5.38) + 6.33 + 4.75 + 3.34 - (2.68 + 2.60 + 2.54 + 2.69 + 3.17) = 11.50
// The profiles' squared deviations sum to 19.146225 (major) and 16.0070917 (minor):
//   r(C major) = 14.17 / sqrt(12 x 19.146225) = 0.93484
//   r(A minor) = 11.50 / sqrt(12 x 16.0070917) = 0.82976
// Am-F-C-G therefore reads C major, not A minor: A, the minor tonic, is in two
// chords only, while C, in three, is the major key's tonic and merely the
// minor key's third.
const C_MAJOR_R = 14.17 / Math.sqrt(12 * 19.146225);
const A_MINOR_R = 11.5 / Math.sqrt(12 * 16.0070917);

describe("estimateKey", () => {
  it.each<[string, string, string, KeyMode, number, string, KeyMode, number]>([
    ["I-V-vi-IV", [C, G, Am, F].join("|"), "C", "major", C_MAJOR_R, "A", "minor", A_MINOR_R],
    [
      "the same chords from the relative minor",
      [Am, F, C, G].join("|"),
      "C",
      "major",
      C_MAJOR_R,
      "A",
      "minor",
      A_MINOR_R,
    ],
    ["Em-C-G-D (the same shape a fifth up)", [Em, C, G, D].join("|"), "G", "major", C_MAJOR_R, "E", "minor", A_MINOR_R],
    // Eb-Bb-Cm-Ab: three semitones above C-G-Am-F, tonic named from the default table.
    [
      "Eb-Bb-Cm-Ab",
      "Eb4 G4 Bb4 | Bb3 D4 F4 | C4 Eb4 G4 | Ab3 C4 Eb4",
      "Eb",
      "major",
      C_MAJOR_R,
      "C",
      "minor",
      A_MINOR_R,
    ],
    // Histogram A 3, E 3, C 2, D 1, F 1, G# 1, B 1: A minor 0.9145, then A major 0.6309.
    ["Am-Dm-E-Am", [Am, "D4 F4 A4", "E3 G#3 B3", Am].join("|"), "A", "minor", 0.9145, "A", "major", 0.6309],
  ])("%s", (_name, text, tonicName, mode, r, runnerName, runnerMode, runnerR) => {
    const key = estimateKey(progression(text));
    expect(key).not.toBeNull();
    expect(key!.tonicName).toBe(tonicName);
    expect(key!.mode).toBe(mode);
    expect(key!.correlation).toBeCloseTo(r, 4);
    expect(key!.runnerUp.tonicName).toBe(runnerName);
    expect(key!.runnerUp.mode).toBe(runnerMode);
    expect(key!.runnerUp.correlation).toBeCloseTo(runnerR, 4);
  });

  it("gives the tonic's pitch class and name", () => {
    const key = estimateKey(progression([Em, C, G, D].join("|")));
    expect(key).toMatchObject({ tonic: 7, tonicName: "G", mode: "major" });
    expect(key!.runnerUp).toMatchObject({ tonic: 4, tonicName: "E", mode: "minor" });
  });

  it.each<[string, number[][]]>([
    // Histogram C 1, C# 2, D 3, Eb 2, E 1: the best key, D minor, correlates 0.298 only.
    ["a chromatic cluster", progression("C4 C#4 D4 | C#4 D4 Eb4 | D4 Eb4 E4")],
    ["a single chord", progression(C)],
    ["one chord beside an empty one", [...progression(C), []]],
    ["no chords", []],
    [
      "chords that hold all twelve pitch classes (a flat histogram)",
      [Array.from({ length: 12 }, (_, i) => 60 + i), Array.from({ length: 12 }, (_, i) => 48 + i)],
    ],
  ])("has no key for %s", (_name, chords) => {
    expect(estimateKey(chords)).toBeNull();
  });

  it("counts each chord once per pitch class, whatever its doublings and octaves", () => {
    const plain = progression("C4 E4 G4 | G3 B3 D4");
    const doubled = progression("C3 G3 C4 E4 G4 C5 | G2 B2 D3 G3 B3 G4");
    expect(chordHistogram(doubled)).toEqual([1, 0, 1, 0, 1, 0, 0, 2, 0, 0, 0, 1]);
    expect(estimateKey(doubled)).toEqual(estimateKey(plain));
    // C-G alone leans to G major (0.9326): G is in both chords.
    expect(estimateKey(plain)).toMatchObject({ tonicName: "G", mode: "major" });
  });

  it("ignores entries that are not finite numbers", () => {
    const chords = [
      [60, NaN, 64, 67],
      [Infinity, 55, 59, 62],
    ];
    expect(chordHistogram(chords)).toEqual([1, 0, 1, 0, 1, 0, 0, 2, 0, 0, 0, 1]);
  });
});

describe("rankKeys", () => {
  it("orders equal correlations major first, then by tonic", () => {
    // Two augmented triads (C E G#, twice): the histogram repeats every four
    // semitones, so C, E and Ab major correlate exactly alike.
    const ranked = rankKeys(chordHistogram(progression("C4 E4 G#4 | E3 G#3 C4")));
    expect(ranked.slice(0, 3).map((k) => `${k.tonicName} ${k.mode}`)).toEqual(["C major", "E major", "Ab major"]);
    expect(ranked[0].correlation).toBe(ranked[2].correlation);
    expect(ranked[2].correlation).toBeGreaterThan(ranked[3].correlation);
    // The minor keys tie likewise, in tonic order.
    const minors = ranked.filter((k) => k.mode === "minor").slice(0, 3);
    expect(minors.map((k) => k.tonic)).toEqual([1, 5, 9]);
  });

  it("lists all 24 keys", () => {
    const ranked = rankKeys(chordHistogram(progression([C, G].join("|"))));
    expect(ranked).toHaveLength(24);
    expect(new Set(ranked.map((k) => `${k.tonic} ${k.mode}`)).size).toBe(24);
  });
});
