// Public surface of the theory engine: what the page and other callers may
// use. Internal helpers (the search's tables, sinks and bound, the caches)
// stay in their modules. One name per line, grouped by module.

export {
  accidentals,
  DEFAULT_NAMES,
  degreeOf,
  FLAT_NAMES,
  LETTER_PCS,
  LETTERS,
  mod,
  noteName,
  noteToMidi,
  octaveOf,
  parseNote,
  pitchClass,
  pitchClassName,
  SHARP_NAMES,
  sortedUnique,
  spellDegree,
  spellingTable,
  type ParsedNote,
  type SpellingMode,
} from "./pitch/notes.ts";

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
} from "./fretboard/tunings.ts";

export {
  assessFingering,
  BELOW_BARRE_GROUP_PENALTY,
  FINGER_COUNT,
  SAME_FRET_GROUP_PENALTY,
  type Fingering,
} from "./fretboard/fingering.ts";

export { CHORD_DICTIONARY, isDominantFamily, isMinorFamily, type ChordQuality } from "./chords/chordDictionary.ts";

export { FIFTH, isCoreTone, isExtension, isOmittable, topExtension } from "./chords/intervalRoles.ts";

export {
  identifyChord,
  identifyShape,
  type ChordAnalysis,
  type ChordMatch,
  type IdentifyOptions,
} from "./chords/identifyChord.ts";

export { MOVABLE_FORMS, OPEN_SHAPES, type MovableFormRow, type OpenShapeRow } from "./shapes/shapeTables.ts";

export {
  extendedOmissionsOk,
  isStandardType,
  libraryShapes,
  lowestFret,
  orderLibraryShapes,
  placeForm,
  shapeFits,
  soundingSummary,
  type LibraryOptions,
  type SoundingSummary,
} from "./shapes/shapeLibrary.ts";

export {
  ALTERNATIVE_VOICING_WEIGHTS,
  DEFAULT_VOICING_WEIGHTS,
  FULL_CREDIT_CAP,
  POSITION_TARGET_MAX_FRETS,
  POSITION_TARGET_STEP,
  type VoicingWeights,
} from "./voicings/voicingWeights.ts";

export { distinctPitchClassFilter, type SoundingFilter } from "./voicings/search/voicingScratch.ts";

export type { ScoreMap, Voicing } from "./voicings/search/voicingSinks.ts";

export { rankVoicings, searchVoicings, type VoicingSearchStats } from "./voicings/search/voicingSearch.ts";

export { findVoicings, findVoicingsCounted, VOICING_BLOCK_SIZE, type VoicingOptions } from "./voicings/findVoicings.ts";

export {
  DEFAULT_MAX_CAPO,
  isOpenPosition,
  OPEN_POSITION_MAX_FRET,
  suggestCapos,
  type CapoChordShape,
  type CapoSuggestion,
  type CapoSuggestionOptions,
} from "./progression/capoSuggestions.ts";

export { omittedPitchClasses } from "./chords/omissions.ts";

export { MAJOR_KEY_PROFILE, MINOR_KEY_PROFILE } from "./progression/keyProfiles.ts";

export {
  chordHistogram,
  estimateKey,
  KEY_CORRELATION_THRESHOLD,
  KEY_MIN_CHORDS,
  rankKeys,
  type KeyCandidate,
  type KeyEstimate,
  type KeyMode,
} from "./progression/keyEstimate.ts";

export { degreeName, romanNumeral } from "./progression/romanNumerals.ts";

export {
  leadShapes,
  shapeMove,
  VOICE_LEAD_DEFAULT_K,
  VOICE_LEAD_SOUNDING_CHANGE,
  voiceLead,
  type VoiceLeading,
} from "./progression/voiceLeading.ts";
