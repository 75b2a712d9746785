// Public surface of the theory engine: what the page, its tests and the
// benchmarks use, one name per line, grouped by concept. Each concept folder
// has its own index.ts, which is what code outside that folder reads; the
// names here are the part of those doors that callers outside the engine
// need.

// Pitch: note names and pitch classes.
export { isMidiNote, noteName, pitchClass, pitchClassName } from "./pitch/index.ts";

// Fretboard: tunings, the capo, and the notes a shape sounds.
export {
  defaultTuning,
  makeFretboard,
  makeTuning,
  parseTuningText,
  shapeNotes,
  tuningPresetList,
  tuningPresets,
  type FretboardConfig,
  type Shape,
  type Tuning,
} from "./fretboard/index.ts";

// Chords: the dictionary, naming the chord of a set of notes or a shape, and
// the pitch classes a voicing leaves out.
export {
  CHORD_DICTIONARY,
  identifyChord,
  identifyShape,
  omittedPitchClasses,
  type ChordAnalysis,
} from "./chords/index.ts";

// Voicings: the playable shapes of a chord, best first, and (for the
// benchmark) the counters of the searches behind them.
export { findVoicings, findVoicingsCounted, type VoicingSearchStats } from "./voicings/index.ts";

// Progression: the key of a row of chords, Roman numerals, the chords of a
// key and which of them usually comes next, voice leading and capo
// suggestions.
export {
  ALL_KEYS,
  estimateKey,
  keyChords,
  keyName,
  keyTonicName,
  nextChords,
  romanNumeral,
  shapeMove,
  suggestCapos,
  voiceLead,
  type CapoSuggestion,
  type Key,
  type KeyChord,
  type KeyEstimate,
  type NextChord,
  type NextTier,
} from "./progression/index.ts";

// Charts: chord diagrams and charts as SVG documents, and ChordPro.
export {
  chartSvg,
  chordDiagram,
  chordPro,
  diagramSvg,
  type ChartChord,
  type ChartTheme,
  type ChordDiagram,
  type ChordProChord,
} from "./charts/index.ts";
