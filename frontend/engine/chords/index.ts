// Chords: the chord dictionary (every quality the namer knows, in its fixed
// order), the roles of intervals above a root that decide which tones a
// chord may leave out, the naming of the chord a set of notes forms, and
// which of a chord's pitch classes a voicing leaves out, and how a pitch class
// is written as a tone of a named chord.

export { CHORD_DICTIONARY, isMinorFamily, type ChordQuality } from "./chordDictionary.ts";
export {
  identifyChord,
  identifyShape,
  type ChordAnalysis,
  type ChordMatch,
  type IdentifyOptions,
} from "./identifyChord.ts";
export { FIFTH, isCoreTone, isExtension, isOmittable, topExtension } from "./intervalRoles.ts";
export { omittedPitchClasses } from "./omissions.ts";
export { chordToneName, matchToneName } from "./chordToneNames.ts";
