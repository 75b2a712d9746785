import { describe, expect, it } from "vitest";
import { identifyChord } from "../chords/index.ts";
import { noteToMidi, pitchClass } from "../pitch/index.ts";
import { keyChords } from "./keyChords.ts";
import { ALL_KEYS, keyName, type Key } from "./keyNames.ts";
import { romanNumeral } from "./romanNumerals.ts";

/** "Bb major" -> the key. */
function key(name: string): Key {
  const [tonic, mode] = name.split(" ");
  return { tonic: pitchClass(noteToMidi(tonic)), mode: mode as Key["mode"] };
}

describe("keyChords", () => {
  it.each<[string, boolean, string, string]>([
    // [key, sevenths, symbols, numerals]
    ["A major", false, "A Bm C#m D E F#m G#dim", "I ii iii IV V vi vii°"],
    ["A major", true, "Amaj7 Bm7 C#m7 Dmaj7 E7 F#m7 G#m7b5", "Imaj7 ii7 iii7 IVmaj7 V7 vi7 viiø7"],
    ["Bb major", false, "Bb Cm Dm Eb F Gm Adim", "I ii iii IV V vi vii°"],
    ["Bb major", true, "Bbmaj7 Cm7 Dm7 Ebmaj7 F7 Gm7 Am7b5", "Imaj7 ii7 iii7 IVmaj7 V7 vi7 viiø7"],
    // Pitch class 1 in major is Db (five flats), not C# (seven sharps).
    ["Db major", false, "Db Ebm Fm Gb Ab Bbm Cdim", "I ii iii IV V vi vii°"],
    ["C minor", false, "Cm Ddim Eb Fm G Ab Bdim Bb", "i ii° III iv V VI #vii° VII"],
    ["C minor", true, "Cm7 Dm7b5 Ebmaj7 Fm7 G7 Abmaj7 Bdim7 Bb7", "i7 iiø7 IIImaj7 iv7 V7 VImaj7 #vii°7 VII7"],
    // The leading tone of G# minor is written on F: F##.
    ["G# minor", false, "G#m A#dim B C#m D# E F##dim F#", "i ii° III iv V VI #vii° VII"],
  ])("%s (sevenths %s): %s", (name, sevenths, symbols, numerals) => {
    const chords = keyChords(key(name), { sevenths });
    expect(chords.map((c) => c.symbol).join(" ")).toBe(symbols);
    expect(chords.map((c) => c.numeral).join(" ")).toBe(numerals);
    expect(chords.map((c) => c.degree)).toEqual(
      name.endsWith("minor") ? [1, 2, 3, 4, 5, 6, 7, 7] : [1, 2, 3, 4, 5, 6, 7],
    );
  });

  it("gives the notes in root position with the root in C3..B3", () => {
    const chords = keyChords(key("Bb major"));
    expect(chords.map((c) => c.notes)).toEqual([
      [58, 62, 65],
      [48, 51, 55],
      [50, 53, 57],
      [51, 55, 58],
      [53, 57, 60],
      [55, 58, 62],
      [57, 60, 63],
    ]);
    expect(keyChords(key("Bb major"), { sevenths: true })[4].notes).toEqual([53, 57, 60, 63]);
  });

  it("marks the natural minor's VII and nothing else", () => {
    const minor = keyChords(key("A minor"));
    expect(minor.filter((c) => c.mark !== undefined).map((c) => [c.symbol, c.mark])).toEqual([["G", "natural minor"]]);
    expect(keyChords(key("A major")).some((c) => "mark" in c)).toBe(false);
  });

  // Every chord of every key, as triads and as sevenths, is named by the
  // chord namer with its own root and quality, and its numeral is the one
  // the recall writes under that chord.
  it.each(ALL_KEYS.flatMap((k) => [false, true].map((sevenths) => [keyName(k), k, sevenths] as const)))(
    "%s (sevenths %s): each chord is what the namer and the numerals make of its notes",
    (_name, k, sevenths) => {
      for (const chord of keyChords(k, { sevenths })) {
        expect(chord.notes[0]).toBeGreaterThanOrEqual(48);
        expect(chord.notes[0]).toBeLessThanOrEqual(59);
        const match = identifyChord(chord.notes).matches[0];
        expect([match.root, match.quality], chord.symbol).toEqual([chord.root, chord.quality]);
        expect(romanNumeral(match, k), chord.symbol).toBe(chord.numeral);
        expect(pitchClass(noteToMidi(chord.rootName)), chord.symbol).toBe(chord.root);
      }
    },
  );
});
