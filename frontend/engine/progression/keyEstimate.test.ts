import { describe, expect, it } from "vitest";
import {
  chordHistogram,
  estimateKey,
  keyBonus,
  rankKeys,
  readChord,
  weightedHistogram,
  type KeyMode,
} from "./keyEstimate.ts";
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

// Hand computation for the four chords C, G, Am, F in any order. Each chord
// adds 1 to its pitch classes and 0.5 more to its root: C 3.5, G 2.5, A 2.5,
// E 2, F 1.5, D 1, B 1 and 0 for C#, Eb, F#, Ab, Bb. The mean is 14/12 and
// the squared deviations sum to 16.6667. Covariance with a profile = sum of
// count x weight - mean x sum of the profile's weights (41.79 major, 44.51 minor):
//   C major: 3.5(6.35) + 3.48 + 2(4.38) + 1.5(4.09) + 2.5(5.19) + 2.5(3.66) + 2.88 - 48.755 = 16.850
//   A minor: 2.5(6.33) + 3.52 + 3.5(5.38) + 3.53 + 2(4.75) + 1.5(3.98) + 2.5(3.34) - 51.928 = 13.597
// The profiles' squared deviations sum to 19.146225 (major) and 16.0070917 (minor):
//   r(C major) = 16.850 / sqrt(16.6667 x 19.146225) = 0.94327
//   r(A minor) = 13.597 / sqrt(16.6667 x 16.0070917) = 0.83244
// The histogram alone prefers C major in any order; the first chord decides
// between the two: +0.3 for the key whose tonic chord it is, +0.1 for the
// last chord's key, +0.1 for each key whose tonic triad is played (both).
const C_MAJOR_R = 16.85 / Math.sqrt((50 / 3) * 19.146225);
const A_MINOR_R = (13.5967 - 1 / 30000) / Math.sqrt((50 / 3) * 16.0070917);

describe("estimateKey", () => {
  it.each<[string, string, string, KeyMode, number, number, string, KeyMode, number]>([
    // [name, chords, tonic, mode, correlation, score, runner-up tonic, mode, correlation]
    ["I-V-vi-IV", [C, G, Am, F].join("|"), "C", "major", C_MAJOR_R, C_MAJOR_R + 0.4, "A", "minor", A_MINOR_R],
    // Changed with the first-chord prior: the loop opens on Am, which a
    // musician hears as its tonic (the histogram alone read C major).
    [
      "the same chords from the relative minor",
      [Am, F, C, G].join("|"),
      "A",
      "minor",
      A_MINOR_R,
      A_MINOR_R + 0.4,
      "C",
      "major",
      C_MAJOR_R,
    ],
    // Likewise a loop that opens on Em reads E minor, not G major.
    [
      "Em-C-G-D (the same shape a fifth up)",
      [Em, C, G, D].join("|"),
      "E",
      "minor",
      A_MINOR_R,
      A_MINOR_R + 0.4,
      "G",
      "major",
      C_MAJOR_R,
    ],
    // Eb-Bb-Cm-Ab: three semitones above C-G-Am-F, tonic named from the default table.
    [
      "Eb-Bb-Cm-Ab",
      "Eb4 G4 Bb4 | Bb3 D4 F4 | C4 Eb4 G4 | Ab3 C4 Eb4",
      "Eb",
      "major",
      C_MAJOR_R,
      C_MAJOR_R + 0.4,
      "C",
      "minor",
      A_MINOR_R,
    ],
    // Histogram A 4, E 3.5, C 2, D 1.5, F 1, G# 1, B 1: A minor 0.9095 (first,
    // last and tonic triad: + 0.5), then A major 0.7131.
    ["Am-Dm-E-Am", [Am, "D4 F4 A4", "E3 G#3 B3", Am].join("|"), "A", "minor", 0.9095, 1.4095, "A", "major", 0.7131],
    // The vamp of the module's worked example, both ways round.
    ["Em-D", [Em, D].join("|"), "E", "minor", 0.6804, 1.0804, "D", "major", 0.836],
    ["D-Em", [D, Em].join("|"), "D", "major", 0.836, 1.236, "E", "minor", 0.6804],
    // ii-V-I: the histogram leans to G major (0.7783 against C major's
    // 0.7767); the last chord and the tonic triad in Cmaj7 make it C major.
    // D minor would score 0.8979 (first chord, tonic triad in Dm7), but it
    // correlates 0.4979 only, below the threshold, so it does not compete.
    ["Dm7-G7-Cmaj7", "D4 F4 A4 C5 | G3 B3 D4 F4 | C4 E4 G4 B4", "C", "major", 0.7767, 0.9767, "G", "major", 0.7783],
  ])("%s", (_name, text, tonicName, mode, r, score, runnerName, runnerMode, runnerR) => {
    const key = estimateKey(progression(text));
    expect(key).not.toBeNull();
    expect(key!.tonicName).toBe(tonicName);
    expect(key!.mode).toBe(mode);
    expect(key!.correlation).toBeCloseTo(r, 4);
    expect(key!.score).toBeCloseTo(score, 4);
    expect(key!.runnerUp.tonicName).toBe(runnerName);
    expect(key!.runnerUp.mode).toBe(runnerMode);
    expect(key!.runnerUp.correlation).toBeCloseTo(runnerR, 4);
  });

  it("gives the tonic's pitch class and name", () => {
    const key = estimateKey(progression([Em, C, G, D].join("|")));
    expect(key).toMatchObject({ tonic: 4, tonicName: "E", mode: "minor" });
    expect(key!.runnerUp).toMatchObject({ tonic: 7, tonicName: "G", mode: "major" });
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
    // C-G: the histogram leans to G major (0.9116 against 0.7437), G being in
    // both chords, but the loop opens on C: C major 1.1437, G major 1.1116.
    // (Before the priors this read G major.)
    expect(estimateKey(plain)).toMatchObject({ tonicName: "C", mode: "major" });
  });

  it("ignores entries that are not finite numbers", () => {
    const chords = [
      [60, NaN, 64, 67],
      [Infinity, 55, 59, 62],
    ];
    expect(chordHistogram(chords)).toEqual([1, 0, 1, 0, 1, 0, 0, 2, 0, 0, 0, 1]);
  });
});

describe("the weights of roots, first and last chords and tonic triads", () => {
  it.each<[string, string, number[]]>([
    ["each root weighs 0.5 more", [C, G].join("|"), [1.5, 0, 1, 0, 1, 0, 0, 2.5, 0, 0, 0, 1]],
    // E Bb D reads F#7#5 (no R): its root does not sound, so no bin gets more.
    ["a rootless reading adds no root", "E3 Bb3 D4 | G3 B3 D4", [0, 0, 2, 0, 1, 0, 0, 1.5, 0, 0, 1, 1]],
    ["a chord without a name adds no root", "C4 C#4 D4 | G3 B3 D4", [1, 1, 2, 0, 0, 0, 0, 1.5, 0, 0, 0, 1]],
  ])("%s", (_name, text, histogram) => {
    const chords = progression(text);
    expect(weightedHistogram(chords, chords.map(readChord))).toEqual(histogram);
  });

  it.each<[string, string, number, KeyMode, number]>([
    // [chords, key, bonus]
    [[Em, D].join("|"), "E", 4, "minor", 0.4],
    [[Em, D].join("|"), "D", 2, "major", 0.2],
    [[Em, D].join("|"), "E", 4, "major", 0], // Em is no E major chord
    [[Em, D].join("|"), "G", 7, "major", 0],
    // A seventh chord on the tonic counts as its triad.
    ["C4 E4 G4 B4 | F3 A3 C4", "C", 0, "major", 0.4],
    ["A3 C4 E4 G4 | F3 A3 C4", "C", 0, "major", 0], // Am7 holds C E G, but on A
    ["A3 C4 E4 G4 | F3 A3 C4", "A", 9, "minor", 0.4],
    // A power chord opens and closes both modes' loops but sounds no triad.
    ["C3 G3 | F3 C4 | C3 G3", "C", 0, "major", 0.4],
    ["C3 G3 | F3 C4 | C3 G3", "C", 0, "minor", 0.4],
  ])("%s in %s (%i) %s gets %f", (text, _name, tonic, mode, bonus) => {
    const readings = progression(text).map(readChord);
    expect(keyBonus(readings, { tonic, mode })).toBeCloseTo(bonus, 10);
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
