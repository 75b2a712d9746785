import { describe, expect, it } from "vitest";
import { shownOmissions, type OmissionInputs } from "./omissions.ts";

const CHORD = [48, 52, 55, 59, 62, 66, 69];
const base: OmissionInputs = {
  following: true,
  activeNotes: CHORD,
  recalledNotes: null,
  voicings: [[0]],
  shownNotes: [],
};

describe("shownOmissions", () => {
  it.each([
    // live or piano notes: the active notes count
    { case: "a live voicing without G", snap: { shownNotes: [48, 52, 59, 62, 66, 69] }, names: ["G"] },
    { case: "a live voicing without G and F#", snap: { shownNotes: [48, 52, 59, 62, 69] }, names: ["G", "F#"] },
    { case: "a full voicing", snap: { shownNotes: [36, 52, 55, 59, 62, 66, 69] }, names: [] },
    // not following: the recalled chord counts, the active notes do not
    {
      case: "a recalled voicing",
      snap: { following: false, activeNotes: null, recalledNotes: [45, 48, 52], shownNotes: [45, 52] },
      names: ["C"],
    },
    {
      case: "a clicked shape",
      snap: { following: false, activeNotes: null, recalledNotes: null, shownNotes: [48] },
      names: [],
    },
    { case: "no voicing list", snap: { voicings: [], shownNotes: [48] }, names: [] },
    {
      case: "live notes left over while the clicked shape shows",
      snap: { following: false, recalledNotes: null, shownNotes: [40] },
      names: [],
    },
  ])("$case: $names", ({ snap, names }) => {
    expect(shownOmissions({ ...base, ...snap })).toEqual(names);
  });
});
