// Well-known progressions with the keys that songbooks give them: the key
// estimate must name at least 90% of them as a musician would. Where a song
// is commonly given two readings (relative major and minor, or a mixolydian
// tune read from its tonic or from the key of its signature), either counts.
import { describe, expect, it } from "vitest";
import { CHORD_DICTIONARY } from "../chords/index.ts";
import { noteToMidi, pitchClass } from "../pitch/index.ts";
import { estimateKey } from "./keyEstimate.ts";

/** Song, its chords as songbooks print them, the keys they give. */
const SONGBOOK: readonly [song: string, chords: string, keys: string[]][] = [
  ["Let It Be", "C G Am F C G F C", ["C major"]],
  ["Stand By Me", "A F#m D E A", ["A major"]],
  ["Knockin' on Heaven's Door", "G D Am G D C", ["G major"]],
  ["A Horse with No Name", "Em D", ["E minor"]],
  ["Hotel California", "Bm F# A E G D Em F#", ["B minor"]],
  ["Smells Like Teen Spirit", "F5 Bb5 Ab5 Db5", ["F minor"]],
  ["Zombie", "Em C G D", ["E minor", "G major"]],
  ["Losing My Religion", "Am Em Am Em Am Em Dm G", ["A minor"]],
  ["With or Without You", "D A Bm G", ["D major"]],
  ["Someone Like You", "A E/G# F#m D", ["A major"]],
  ["Canon in D", "D A Bm F#m G D G A", ["D major"]],
  ["All Along the Watchtower", "Am G F G", ["A minor"]],
  ["Wild Thing", "A D E D", ["A major"]],
  ["Brown Eyed Girl", "G C G D", ["G major"]],
  ["House of the Rising Sun", "Am C D F Am C E E", ["A minor"]],
  ["Hallelujah", "C Am C Am F G C G", ["C major"]],
  ["Creep", "G B C Cm", ["G major"]],
  ["Despacito", "Bm G D A", ["B minor", "D major"]],
  ["Take Me Home, Country Roads", "G Em D C G", ["G major"]],
  ["Another Brick in the Wall, Part 2", "Dm G", ["D minor"]],
  ["Oye Como Va", "Am7 D9", ["A minor"]],
  ["Eleanor Rigby", "Em C Em C", ["E minor"]],
  ["Boulevard of Broken Dreams", "Fm Ab Eb Bb", ["F minor", "Ab major"]],
  ["Hit the Road Jack", "Am G F E", ["A minor"]],
  ["Imagine", "C Cmaj7 F C Cmaj7 F", ["C major"]],
  ["Viva la Vida", "Db Eb Ab Fm", ["Ab major"]],
  ["Someone You Loved", "Db Ab Bbm Gb", ["Db major"]],
  ["Shape of You", "C#m F#m A B", ["C# minor"]],
  ["I'm Yours", "B F# G#m E", ["B major"]],
  ["Don't Stop Believin'", "E B C#m A E B G#m A", ["E major"]],
  ["Seven Nation Army", "E5 G5 D5 C5 B5", ["E minor"]],
  ["Sweet Home Alabama", "D C G", ["D major", "G major"]],
  ["Californication", "Am F C G Dm", ["A minor"]],
  ["Wish You Were Here", "C D Am G", ["G major"]],
  ["Twelve-bar blues in A", "A7 D7 A7 A7 D7 D7 A7 A7 E7 D7 A7 E7", ["A major"]],
  ["Riders on the Storm", "Em A", ["E minor"]],
  ["Torn", "F Am Dm Bb", ["F major"]],
  ["Bad Moon Rising", "D A G D", ["D major"]],
  ["Born in the U.S.A.", "B E", ["B major"]],
  ["Free Fallin'", "F Bb F C", ["F major"]],
];

/** A chord symbol's notes, root position from C3 up, a slash bass an octave below. */
function chordNotes(symbol: string): number[] {
  const [main, bass] = symbol.split("/");
  const [, rootName, quality] = /^([A-G][#b]?)(.*)$/.exec(main)!;
  const root = pitchClass(noteToMidi(rootName));
  const entry = CHORD_DICTIONARY.find((q) => q.symbol === quality);
  if (entry === undefined) throw new Error(`no chord quality ${quality}`);
  const notes = entry.intervals.map((interval) => 48 + root + interval);
  return bass === undefined ? notes : [36 + pitchClass(noteToMidi(bass)), ...notes];
}

/** The key as pitch class and mode, so that C# minor and Db minor are one key. */
function keyId(name: string): string {
  const [tonic, mode] = name.split(" ");
  return `${pitchClass(noteToMidi(tonic))} ${mode}`;
}

describe("the songbook", () => {
  const results = SONGBOOK.map(([song, chords, keys]) => {
    const key = estimateKey(chords.split(" ").map(chordNotes));
    const got = key === null ? "no key" : `${key.tonicName} ${key.mode}`;
    return { song, keys, got, right: key !== null && keys.map(keyId).includes(keyId(got)) };
  });

  it("has at least 90% of its keys named as songbooks name them", () => {
    const misses = results.filter((r) => !r.right).map((r) => `${r.song}: ${r.keys.join(" or ")}, got ${r.got}`);
    expect(results.filter((r) => r.right).length / results.length, misses.join("\n")).toBeGreaterThanOrEqual(0.9);
    // The one song it names otherwise: the verse's C D Am G, read from its own first chord.
    expect(misses).toEqual(["Wish You Were Here: G major, got C major"]);
  });
});
