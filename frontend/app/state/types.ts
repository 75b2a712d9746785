// Records and the snapshot the views read.

import type { ChordAnalysis, FretboardConfig, Key, Shape, Tuning } from "../../engine/index.ts";
import type { AudioInput, FileFormat, Rect } from "../bridge/index.ts";
import type { KeyPaletteView } from "./keyChords/index.ts";
import type { ProgressionView } from "./recall/index.ts";

/** One string of the board: a fret counted from the capo, "x" (muted) or null (untouched). */
export type BoardEntry = number | "x" | null;
/** One entry per string of the current tuning, lowest string first. */
export type BoardShape = BoardEntry[];

export type InputMode = "click" | "midi" | "piano";
export type BoardView = "guitar" | "piano";

export interface Settings {
  flipStrings: boolean;
  cyclerHintDismissed: boolean;
  /** Mirror the fretboard left to right; absent reads as false. */
  leftHanded?: boolean;
  /** "Smooth" on the recall; kept (as true) only while on, absent when off. */
  smoothVoicings?: boolean;
  /** The "Key chords" palette is open; kept (as true) only while open, absent when closed. */
  keyChordsOpen?: boolean;
}

export interface Selection {
  tuningId: string;
  capo: number;
}

/** A chord of the recall (also the chord left on the board). */
export interface RecallEntry {
  symbol: string;
  shape: BoardShape;
  notes: number[];
  /** Pitch classes of the analysis when it was taken (memory only). */
  pitchClasses?: number[];
  /** When it was taken, ms since 1970 (memory only; absent for restored entries). */
  settledAt?: number;
}

/** What the custom-tuning editor opens with: nothing, a new tuning, or an existing one. */
export type TuningDraft = null | "new" | { id: string; name: string; notes: string };

/** The page's own state, as the views see it. */
export interface AppState {
  customTunings: readonly Tuning[];
  tuningId: string;
  capo: number;
  clickedShape: BoardShape;
  mode: InputMode;
  liveNotes: number[] | null;
  rawHeldNotes: number[] | null;
  pianoSelection: number[];
  recalledNotes: number[] | null;
  clickedVoicingIndex: number;
  liveVoicingIndex: number;
  frozen: boolean;
  recallList: readonly RecallEntry[];
  settings: Settings;
  liveHost: boolean;
  compact: boolean;
  fretCount: number;
  boardView: BoardView;
  settingsOpen: boolean;
  tuningPanelOpen: boolean;
  tuningDraft: TuningDraft;
  restored: boolean;
  /** The recall's list of capo suggestions is open. */
  capoListOpen: boolean;
  /** The key chosen in the "Key chords" palette, or null for "Auto". */
  paletteKey: Key | null;
  /** The palette shows seventh chords. */
  paletteSevenths: boolean;
  /** The voicing an operation chose for the notes it put on the board (used once, then null). */
  voicingChoice: number | null;
  /** The stand-alone app's audio input as last reported (never saved by the page). */
  audioInput: AudioInput;
}

/** Everything the views display: the state plus every derived value. Immutable. */
export interface AppSnapshot extends AppState {
  // ---- host (read afresh at every update) ----
  nativeHost: boolean;
  windowsHost: boolean;
  /** The native host leaves file drags to the page (Linux). */
  pageDragHost: boolean;
  maxOutput: boolean;

  // ---- derived ----
  tuning: Tuning;
  tuningName: string;
  currentCustomTuning: Tuning | null;
  config: FretboardConfig;
  clickedAnalysis: ChordAnalysis;
  /** Piano selection (piano mode, when not empty) or live notes; null when none. */
  activeNotes: number[] | null;
  following: boolean;
  activeAnalysis: ChordAnalysis | null;
  liveVoicings: Shape[];
  recalledVoicings: Shape[];
  shownAnalysis: ChordAnalysis;
  /** Live voicings when following, else recalled voicings. */
  voicings: Shape[];
  shownVoicingIndex: number;
  shownShape: BoardShape;
  /** Sounding notes of the shown shape, ascending. */
  shownNotes: number[];
  pianoNotes: number[];
  /** Pitch-class names of the chord that the shown voicing leaves out. */
  omittedNames: string[];
  topSymbol: string;
  canReplay: boolean;
  /** Label for a MIDI file of the shown chord ("plavo-chord" when there is no name). */
  chordLabel: string;
  /** Label for a MIDI file of the recall. */
  recallLabel: string;
  /** The recall packed for the native side (voice-led while "Smooth" is on). */
  recallPayload: number[];
  /** The recall as a progression: key, numerals, and what the chips recall. */
  progression: ProgressionView;
  /** The "Key chords" palette, or null while it is closed or in the compact layout. */
  keyPalette: KeyPaletteView | null;
}

/** The operations the views call. */
export interface AppActions {
  /** A fretboard click: the string's new entry (a fret, "x" or null). */
  onSetString(stringIndex: number, entry: BoardEntry): void;
  /** A piano key: adds the note to the piano selection or takes it out. */
  onToggleKey(note: number): void;
  /** A recent-chord chip: puts the chord back on the board. */
  onRecall(entry: RecallEntry): void;
  onTuningChange(tuningId: string): void;
  onCapoChange(capo: number): void;
  onSaveCustomTuning(tuning: Tuning): void;
  onDeleteCustomTuning(tuningId: string): void;
  onClear(): void;
  onReplay(): void;
  onPrev(): void;
  onNext(): void;
  onDismissHint(): void;
  toggleFreeze(): void;
  /** Turns the stand-alone app's "Listen to audio input" on or off (nothing where it is not available). */
  toggleListening(): void;
  updateSettings(fields: Partial<Settings>): void;

  // page-only flags (not persisted)
  setBoardView(view: BoardView): void;
  setSettingsOpen(open: boolean): void;
  /** Closing the tuning panel also drops its draft. */
  setTuningPanelOpen(open: boolean): void;
  setTuningDraft(draft: TuningDraft): void;
  setCapoListOpen(open: boolean): void;
  /** Sets a suggested capo and re-voices the recall with the shapes it showed. */
  onChooseCapo(capo: number): void;
  /** The palette's key picker: a key, or null for "Auto". */
  setPaletteKey(key: Key | null): void;
  /** The palette's "7ths" toggle. */
  setPaletteSevenths(on: boolean): void;
  /** A palette chip: its notes go on the board as if clicked on the piano. */
  onKeyChord(notes: number[]): void;

  // host gestures of the grip and "+ Add Chord", using the current chord / recall
  /** "+ Add Chord": the Max outlet "addclip" with the shown notes. */
  onAddClip(): void;
  armChordDrag(rect: Rect): void;
  beginChordDrag(): void;
  exportChord(): void;
  armRecallDrag(rect: Rect): void;
  beginRecallDrag(): void;
  exportRecall(): void;
  disarmDrag(): void;
  /** Saves the chord on the board as a chord chart in the format. */
  exportBoardChart(format: FileFormat): void;
  /** Saves the recall as a chord chart in the format. */
  exportRecallChart(format: FileFormat): void;
  /** Arms the drag of the board's chord diagram as an SVG file. */
  armDiagramDrag(rect: Rect): void;
  beginDiagramDrag(): void;
}
