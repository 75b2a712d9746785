import { describe, expect, it } from "vitest";
import { omittedPitchClasses } from "./omissions.ts";
import { findVoicings } from "../voicings/index.ts";
import { makeFretboard, shapeNotes } from "../fretboard/index.ts";

describe("omittedPitchClasses", () => {
  // [chord notes, sounding notes, omitted pitch classes]
  it.each([
    [[48, 52, 55], [48, 52, 55, 60, 64], []],
    [[48, 52, 55], [36, 64], [7]],
    // order follows the chord from its lowest note, not the pitch-class number
    [
      [55, 59, 62, 65, 69],
      [55, 65],
      [11, 2, 9],
    ],
    // repeated pitch classes are reported once
    [[48, 52, 55, 67, 79], [48, 52], [7]],
    [[48, 52, 55], [], [0, 4, 7]],
    [[], [48], []],
    [[48, NaN, 55], [48], [7]],
  ])("%j sounded as %j leaves out %j", (chord, sounding, omitted) => {
    expect(omittedPitchClasses(chord, sounding)).toEqual(omitted);
  });

  it("names the fifth that the first voicing of a seven-note chord on six strings drops", () => {
    const config = makeFretboard();
    const chord = [48, 52, 55, 59, 62, 66, 69];
    const first = findVoicings(config, chord)[0];
    expect(omittedPitchClasses(chord, shapeNotes(config, first))).toEqual([7]);
  });
});
