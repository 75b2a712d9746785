import { describe, expect, it } from "vitest";
import { identifyChord } from "../chords/index.ts";
import type { KeyMode } from "./keyEstimate.ts";
import { noteToMidi, pitchClass } from "../pitch/index.ts";
import { romanNumeral } from "./romanNumerals.ts";

/** The numeral of the first match of the notes "C4 E4 G4" in the key "C major". */
function numeralOf(notes: string, key: string): string {
  const [tonicName, mode] = key.split(" ");
  const match = identifyChord(notes.split(" ").map(noteToMidi)).matches[0];
  expect(match, notes).toBeDefined();
  return romanNumeral(match, { tonic: pitchClass(noteToMidi(tonicName)), mode: mode as KeyMode });
}

describe("romanNumeral", () => {
  it.each<[string, string, string, string]>([
    // [chord as identified, notes, key, numeral]
    ["C", "C4 E4 G4", "C major", "I"],
    ["Dm", "D4 F4 A4", "C major", "ii"],
    ["Em", "E4 G4 B4", "C major", "iii"],
    ["F", "F3 A3 C4", "C major", "IV"],
    ["G7", "G3 B3 D4 F4", "C major", "V7"],
    ["Am", "A3 C4 E4", "C major", "vi"],
    ["Bdim", "B3 D4 F4", "C major", "vii°"],
    ["Bm7b5", "B3 D4 F4 A4", "C major", "viiø7"],
    ["Fmaj7", "F3 A3 C4 E4", "C major", "IVmaj7"],
    ["Am7", "A3 C4 E4 G4", "C major", "vi7"],
    ["Bdim7", "B3 D4 F4 G#4", "C major", "vii°7"],
    ["Gsus4", "G3 C4 D4", "C major", "Vsus4"],
    ["Caug", "C4 E4 G#4", "C major", "Iaug"],
    ["C5", "C3 G3", "C major", "I5"],
    ["CmMaj7", "C4 Eb4 G4 B4", "C minor", "iMaj7"],
  ])("diatonic and seventh chords: %s (%s) in %s", (_name, notes, key, numeral) => {
    expect(numeralOf(notes, key)).toBe(numeral);
  });

  it.each<[string, string, string, string]>([
    // Major keys name their five chromatic roots bII, bIII, #IV, bVI, bVII.
    ["Db", "Db4 F4 Ab4", "C major", "bII"],
    ["Eb", "Eb4 G4 Bb4", "C major", "bIII"],
    ["Fm (borrowed iv)", "F3 Ab3 C4", "C major", "iv"],
    ["F#m7b5", "F#3 A3 C4 E4", "C major", "#ivø7"],
    ["Ab", "Ab3 C4 Eb4", "C major", "bVI"],
    ["Abm (case applies, the flat stays)", "Ab3 B3 Eb4", "C major", "bvi"],
    ["Bb", "Bb3 D4 F4", "C major", "bVII"],
    ["D7 (secondary dominant)", "D4 F#4 A4 C5", "C major", "II7"],
    // Minor keys: the natural minor scale, chromatic roots bII, #III, #IV, #VI, #VII.
    ["Am", "A3 C4 E4", "A minor", "i"],
    ["Bdim", "B3 D4 F4", "A minor", "ii°"],
    ["C", "C4 E4 G4", "A minor", "III"],
    ["C#m (raised third)", "C#4 E4 G#4", "A minor", "#iii"],
    ["Dm", "D4 F4 A4", "A minor", "iv"],
    ["Em", "E4 G4 B4", "A minor", "v"],
    ["E7 (harmonic-minor dominant)", "E3 G#3 B3 D4", "A minor", "V7"],
    ["F", "F3 A3 C4", "A minor", "VI"],
    ["F#m", "F#3 A3 C#4", "A minor", "#vi"],
    ["G", "G3 B3 D4", "A minor", "VII"],
    ["G#dim (the raised seventh)", "G#3 B3 D4", "A minor", "#vii°"],
    ["G#dim7", "G#3 B3 D4 F4", "A minor", "#vii°7"],
    ["Bb (Neapolitan)", "Bb3 D4 F4", "A minor", "bII"],
    ["D# (tritone)", "D#4 G4 A#4", "A minor", "#IV"],
    ["Em in E minor", "E3 G3 B3", "E minor", "i"],
  ])("borrowed and chromatic chords: %s (%s) in %s", (_name, notes, key, numeral) => {
    expect(numeralOf(notes, key)).toBe(numeral);
  });

  it.each<[string, string, string, string]>([
    ["C/E", "E3 G3 C4", "C major", "I/E"],
    ["C/G", "G3 C4 E4", "C major", "I/G"],
    ["G7/F", "F3 G3 B3 D4", "C major", "V7/F"],
    ["Am/E", "E3 A3 C4", "C major", "vi/E"],
    ["D7/F# in G", "F#3 A3 C4 D4", "G major", "V7/F#"],
    ["Ebmaj7/G in C minor", "G3 Bb3 D4 Eb4", "C minor", "IIImaj7/G"],
  ])("slash chords: %s", (_name, notes, key, numeral) => {
    expect(numeralOf(notes, key)).toBe(numeral);
  });

  it("leaves a rootless reading's omission note out", () => {
    // F# A C: D7 without its root, named D7 (no R).
    const match = identifyChord([54, 57, 60]).matches.find((m) => m.symbol === "D7 (no R)");
    expect(match).toBeDefined();
    expect(romanNumeral(match!, { tonic: 0, mode: "major" })).toBe("II7");
  });
});
