import { describe, expect, it } from "vitest";
import { identifyChord } from "../chords/index.ts";
import { noteToMidi, pitchClass } from "../pitch/index.ts";
import type { Key } from "./keyNames.ts";
import { nextChords } from "./nextChords.ts";

const C_MAJOR: Key = { tonic: 0, mode: "major" };
const A_MINOR: Key = { tonic: 9, mode: "minor" };

/** The ranking as text: the tiers separated by " | ", usually first. */
function ranking(key: Key, root: string, sevenths = false): string {
  const next = nextChords(key, { root: pitchClass(noteToMidi(root)) }, { sevenths });
  return ["usually", "sometimes", "less often"]
    .map((tier) =>
      next
        .filter((c) => c.tier === tier)
        .map((c) => c.symbol)
        .join(" "),
    )
    .join(" | ");
}

describe("nextChords", () => {
  it.each<[string, string, string]>([
    // [last chord's root, its degree, ranking]
    ["C", "I", "F G | Am | Dm Em"],
    ["D", "ii", "G | F Am | C Em"],
    ["E", "iii", "Am | F | C Dm G"],
    ["F", "IV", "G | C Dm | Em Am"],
    ["G", "V", "C | F Am | Dm Em"],
    ["A", "vi", "Dm G | Em F | C"],
    ["B", "vii°", "C Em | Am | Dm F G"],
  ])("in C major after %s (%s): %s", (root, _degree, expected) => {
    expect(ranking(C_MAJOR, root)).toBe(expected);
  });

  it.each<[string, string, string]>([
    ["A", "i", "Dm E | F | Bdim C"],
    ["B", "ii°", "E | Dm F | Am C"],
    ["C", "III", "F | Dm | Am Bdim E"],
    ["D", "iv", "E | Am Bdim | C F"],
    ["E", "V", "Am | Dm F | Bdim C"],
    ["F", "VI", "Bdim E | C Dm | Am"],
    ["G#", "#vii°", "Am C | F | Bdim Dm E"],
    ["G", "VII (natural minor)", "C | Am | "],
  ])("in A minor after %s (%s): %s", (root, _degree, expected) => {
    expect(ranking(A_MINOR, root)).toBe(expected);
  });

  it("ranks seventh chords when asked for them", () => {
    expect(ranking(C_MAJOR, "G", true)).toBe("Cmaj7 | Fmaj7 Am7 | Dm7 Em7");
  });

  it("reads only the root of the last chord", () => {
    // D7 (a secondary dominant) takes the row of ii; Em in A minor that of V.
    const d7 = identifyChord([50, 54, 57, 60]).matches[0];
    expect(nextChords(C_MAJOR, d7).map((c) => c.symbol)).toEqual(["G", "F", "Am", "C", "Em"]);
    const em = identifyChord([52, 55, 59]).matches[0];
    expect(nextChords(A_MINOR, em).map((c) => c.symbol)).toEqual(["Am", "Dm", "F", "Bdim", "C"]);
  });

  it.each<[string, Key, string]>([
    ["Bb (bVII) in C major", C_MAJOR, "Bb"],
    ["Eb (bV) in A minor", A_MINOR, "Eb"],
    ["C# (a raised third) in A minor", A_MINOR, "C#"],
  ])("gives no ranking after %s", (_name, key, root) => {
    expect(nextChords(key, { root: pitchClass(noteToMidi(root)) })).toEqual([]);
  });

  it("carries each chord's numeral and notes with its tier", () => {
    const [first] = nextChords(C_MAJOR, { root: 9 });
    expect(first).toMatchObject({ symbol: "Dm", numeral: "ii", notes: [50, 53, 57], tier: "usually" });
  });
});
