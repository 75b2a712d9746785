// Fretboard: tunings (the presets and typed ones), the capo, the note of a
// string at a fret, shapes (one fret or mute per string) and the notes they
// sound, whether a four-finger hand can hold a shape and how hard it is, and
// which finger holds which string.

export { assessFingering, FINGER_COUNT, type Fingering } from "./fingering.ts";
export { placeFingers, type BarrePlacement, type FingerPlacement } from "./fingerPlacement.ts";
export {
  DEFAULT_MAX_FRET,
  defaultTuning,
  fretNote,
  makeFretboard,
  makeTuning,
  openStringNote,
  parseTuningText,
  shapeNotes,
  stringCount,
  tuningPresetList,
  tuningPresets,
  type FretboardConfig,
  type Shape,
  type ShapeEntry,
  type Tuning,
  type TuningParseResult,
} from "./tunings.ts";
