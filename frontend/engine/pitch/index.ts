// Pitch: note numbers (MIDI, middle C = 60 = C4), pitch classes 0..11 with
// C = 0, note names as written and read, the spelling of a pitch class on the
// letter a chord degree asks for, and bit sets of small integers (pitch
// classes, intervals, strings) held in one number. Everything else in the
// engine builds on these.

export { bitCount, highestBit } from "./bits.ts";
export {
  degreeOf,
  isMidiNote,
  mod,
  noteName,
  noteToMidi,
  pitchClass,
  pitchClassName,
  spellDegree,
  type SpellingMode,
} from "./notes.ts";
