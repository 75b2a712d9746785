// Chord identification: names the chord that a collection of notes forms.
//
// Every dictionary quality is tried on every root (or only on the played
// pitch classes when rootless readings are off). A reading is kept when it
// fits well enough: an omitted fifth, an omitted ninth in chords that carry a
// sixth/thirteenth or a fourth/eleventh, one wrong or missing tone, and
// dominant chords whose root is not played. Kept readings are ranked by a
// fixed chain of tie-breaks and then named.
//
// The search runs on 12-bit pitch-class masks: bit i of a mask relative to a
// root is the interval i above that root. Everything that does not depend on
// the input is precomputed below, and names are only built for the readings
// that are returned.

import { bitCount, pitchClass, pitchClassName, type SpellingMode } from "../pitch/index.ts";
import { chordToneName } from "./chordToneNames.ts";
import { FIFTH } from "./intervalRoles.ts";
import { CHORD_DICTIONARY, isDominantFamily, isMinorFamily, type ChordQuality } from "./chordDictionary.ts";
import { shapeNotes, type FretboardConfig, type Shape } from "../fretboard/index.ts";

/** One named reading of the input notes. */
export interface ChordMatch {
  /** Root pitch class. */
  root: number;
  /** Root name. */
  rootName: string;
  /** The quality's symbol. */
  quality: string;
  /** The quality's full name. */
  fullName: string;
  /** Complete chord name, e.g. Am7, C7/Bb, C7 (no R). */
  symbol: string;
  /** Pitch class of the lowest input note. */
  bass: number;
  /** The bass written relative to this reading. */
  bassName: string;
  /** The root is not the bass and the reading is not rootless. */
  isSlash: boolean;
  /** No chord tone missing and no extra input pitch class. */
  exact: boolean;
  /** Read as a chord whose root is not played. */
  rootless: boolean;
  /** Names of the missing chord tones, in interval order. */
  missing: string[];
  /** Names of the input pitch classes that are not chord tones, ascending by pitch class. */
  extra: string[];
  /** 0..1. */
  confidence: number;
  /** Other names for the same notes. */
  aliases: string[];
}

/** The result of identification. */
export interface ChordAnalysis {
  /** Distinct input pitch classes, ascending. */
  pitchClasses: number[];
  /** Pitch class of the lowest input note, or null without notes. */
  bass: number | null;
  /** Readings, best first. */
  matches: ChordMatch[];
}

/** Options of `identifyChord` and `identifyShape`; every field is optional. */
export interface IdentifyOptions {
  /** Most matches returned (default 8). */
  maxResults?: number;
  /** Also try dominant chords whose root is not played (default true). */
  inferRootless?: boolean;
  /** Name pitch classes with sharps. */
  preferSharp?: boolean;
  /** Name pitch classes with flats (unless `preferSharp`). */
  preferFlat?: boolean;
}

const DEFAULT_MAX_RESULTS = 8;

// ---------------------------------------------------------------------------
// Precomputed tables

const QUALITY_COUNT = CHORD_DICTIONARY.length;
const FULL = 0xfff;
const FIFTH_BIT = 1 << FIFTH;

/** Interval mask of each quality. */
const INTERVAL_MASK = new Int32Array(QUALITY_COUNT);
/** Intervals whose absence counts against a reading: all but the root and the omittable ones. */
const CORE_MASK = new Int32Array(QUALITY_COUNT);
/** Chord tones that must be present (2 for the power chord, else 3). */
const NEEDED = new Uint8Array(QUALITY_COUNT);
const MINOR = new Uint8Array(QUALITY_COUNT);
/** Indices of the dominant-family qualities, in dictionary order. */
const DOMINANT_INDICES: number[] = [];

for (let q = 0; q < QUALITY_COUNT; q++) {
  const quality = CHORD_DICTIONARY[q];
  let mask = 0;
  for (const interval of quality.intervals) mask |= 1 << interval;
  // The fifth may always be left out; the ninth only beside a sixth/thirteenth or a fourth/eleventh.
  let omittable = FIFTH_BIT;
  if (mask & ((1 << 9) | (1 << 5))) omittable |= 1 << 2;
  INTERVAL_MASK[q] = mask;
  CORE_MASK[q] = mask & ~omittable & ~1;
  NEEDED[q] = quality.intervals.length <= 2 ? 2 : 3;
  MINOR[q] = isMinorFamily(quality) ? 1 : 0;
  if (isDominantFamily(quality)) DOMINANT_INDICES.push(q);
}

// Sort keys pack the comparator's chain into one integer, most significant
// first: tier (2 bits), root not the bass, bass not the minor seventh, extra
// count, missing count (4 bits each), quality index (6 bits), root (4 bits).
// Keys are unique per (root, quality), so the order is total.
const ROOT_BITS = 4;
const QUALITY_SHIFT = ROOT_BITS;
const MISSING_SHIFT = QUALITY_SHIFT + 6;
const EXTRA_SHIFT = MISSING_SHIFT + 4;
const NOT_SEVENTH_SHIFT = EXTRA_SHIFT + 4;
const NOT_BASS_SHIFT = NOT_SEVENTH_SHIFT + 1;
const TIER_SHIFT = NOT_BASS_SHIFT + 1;

const TIER_CLEAN = 0;
const TIER_ROOTLESS = 1;
const TIER_OTHER = 2;

/** Scratch buffers reused by every call (identification never re-enters itself). */
const keys = new Int32Array(12 * QUALITY_COUNT);
const exactReadings = new Int32Array(12 * QUALITY_COUNT);
/** How many entries of `keys` and `exactReadings` the current call has written. */
const readings = { keys: 0, exact: 0 };

function rotateDown(mask: number, root: number): number {
  return ((mask >>> root) | (mask << (12 - root))) & FULL;
}

function spellingMode(options: IdentifyOptions): SpellingMode {
  if (options.preferSharp === true) return "sharp";
  if (options.preferFlat === true) return "flat";
  return "default";
}

function maxResultsOf(options: IdentifyOptions): number {
  const n = options.maxResults;
  if (typeof n !== "number" || Number.isNaN(n)) return DEFAULT_MAX_RESULTS;
  return n <= 0 ? 0 : Math.floor(n);
}

// ---------------------------------------------------------------------------
// Naming

function rootNameOf(root: number, q: number, mode: SpellingMode): string {
  if (root === 8 && mode === "default" && MINOR[q] === 1) return "G#";
  return pitchClassName(root, mode);
}

/** A pitch class written relative to a reading: chord tones follow the root's letter. */
function relativeName(pc: number, root: number, rootName: string, q: number, mode: SpellingMode): string {
  return chordToneName(pc, { root, rootName, intervals: CHORD_DICTIONARY[q].intervals }, mode);
}

/** "(no R)", "(no5)", "(no R, no5)" or "" for a mask of missing intervals. */
function omissionNote(missingIntervals: number): string {
  const rootMissing = (missingIntervals & 1) !== 0;
  const fifthNoted = (missingIntervals & FIFTH_BIT) !== 0 && bitCount(missingIntervals) > 1;
  if (rootMissing && fifthNoted) return "(no R, no5)";
  if (rootMissing) return "(no R)";
  if (fifthNoted) return "(no5)";
  return "";
}

function composeName(rootName: string, symbol: string, slashBass: string | null, note: string): string {
  let name = rootName + symbol;
  if (slashBass !== null) name += "/" + slashBass;
  if (note !== "") name += " " + note;
  return name;
}

/** Full name of an exact reading (never rootless, never with an omission note). */
function exactName(root: number, q: number, bass: number, mode: SpellingMode): string {
  const rootName = rootNameOf(root, q, mode);
  const slash = root === bass ? null : relativeName(bass, root, rootName, q, mode);
  return composeName(rootName, CHORD_DICTIONARY[q].symbol, slash, "");
}

function confidenceOf(
  exact: boolean,
  rootless: boolean,
  clean: boolean,
  rootIsBass: boolean,
  matched: number,
  missing: number,
  extra: number,
): number {
  if (exact) return rootIsBass ? 1 : 0.9;
  if (rootless) return 0.6;
  if (clean) return rootIsBass ? 0.9 : 0.85;
  const total = matched + missing + extra;
  const ratio = total === 0 ? 0 : matched / total;
  return Math.min(1, Math.max(0, ratio - 0.05 * extra));
}

/** Names of the missing chord tones, in interval order, written relative to the reading. */
function missingNames(
  missingIntervals: number,
  root: number,
  rootName: string,
  q: number,
  mode: SpellingMode,
): string[] {
  const missing: string[] = [];
  for (const interval of CHORD_DICTIONARY[q].intervals) {
    if (missingIntervals & (1 << interval)) {
      missing.push(relativeName((root + interval) % 12, root, rootName, q, mode));
    }
  }
  return missing;
}

/** Names of the input pitch classes that are not chord tones of the reading, ascending by pitch class. */
function extraNames(inputMask: number, root: number, q: number, mode: SpellingMode): string[] {
  const extra: string[] = [];
  for (let pc = 0; pc < 12; pc++) {
    if ((inputMask >>> pc) & 1 && !(INTERVAL_MASK[q] & (1 << ((pc - root + 12) % 12)))) {
      extra.push(pitchClassName(pc, mode));
    }
  }
  return extra;
}

/**
 * Other names for the same notes: the exact readings' names, then the
 * quality's aliases written like the symbol; without the symbol itself,
 * repeats, or names with double accidentals.
 */
function aliasNames(
  symbol: string,
  exactNames: readonly string[],
  quality: ChordQuality,
  rootName: string,
  slash: string | null,
  note: string,
): string[] {
  const candidates: string[] = exactNames.slice();
  if (quality.aliases !== undefined) {
    for (const alias of quality.aliases) candidates.push(composeName(rootName, alias, slash, note));
  }
  const aliases: string[] = [];
  for (const name of candidates) {
    if (name === symbol || aliases.includes(name)) continue;
    if (name.includes("##") || name.includes("bb")) continue;
    aliases.push(name);
  }
  return aliases;
}

/** The named reading of a sort key: its root, quality and tier written out against the input. */
function makeMatch(
  key: number,
  inputMask: number,
  bass: number,
  mode: SpellingMode,
  exactNames: readonly string[],
): ChordMatch {
  const root = key & 0xf;
  const q = (key >>> QUALITY_SHIFT) & 0x3f;
  const tier = key >>> TIER_SHIFT;
  const quality: ChordQuality = CHORD_DICTIONARY[q];
  const ivMask = INTERVAL_MASK[q];
  const relInput = rotateDown(inputMask, root);
  const missingIntervals = ivMask & ~relInput;
  const extraIntervals = relInput & ~ivMask;

  const rootless = tier === TIER_ROOTLESS;
  const exact = missingIntervals === 0 && extraIntervals === 0;
  const isSlash = root !== bass && !rootless;

  const rootName = rootNameOf(root, q, mode);
  const bassName = relativeName(bass, root, rootName, q, mode);
  const note = omissionNote(missingIntervals);
  const slash = isSlash ? bassName : null;
  const symbol = composeName(rootName, quality.symbol, slash, note);
  const matched = bitCount(ivMask & relInput);
  const missingCount = bitCount(missingIntervals);
  const extraCount = bitCount(extraIntervals);

  return {
    root,
    rootName,
    quality: quality.symbol,
    fullName: quality.fullName,
    symbol,
    bass,
    bassName,
    isSlash,
    exact,
    rootless,
    missing: missingNames(missingIntervals, root, rootName, q, mode),
    extra: extraNames(inputMask, root, q, mode),
    confidence: confidenceOf(exact, rootless, tier === TIER_CLEAN, root === bass, matched, missingCount, extraCount),
    aliases: aliasNames(symbol, exactNames, quality, rootName, slash, note),
  };
}

// ---------------------------------------------------------------------------
// Identification

/** The pitch classes of the finite input notes as a mask, and the lowest such note. */
function readNotes(notes: readonly unknown[]): { inputMask: number; lowest: number } {
  let inputMask = 0;
  let lowest = Infinity;
  if (Array.isArray(notes)) {
    for (let i = 0; i < notes.length; i++) {
      const n: unknown = notes[i];
      if (typeof n !== "number" || !Number.isFinite(n)) continue;
      inputMask |= 1 << pitchClass(n);
      if (n < lowest) lowest = n;
    }
  }
  return { inputMask, lowest };
}

/** The sort key's bits that depend on the root and the bass: root not the bass, bass not the minor seventh, root. */
function bassKeysOf(root: number, bass: number): number {
  return (
    ((root === bass ? 0 : 1) << NOT_BASS_SHIFT) | (((bass - root + 12) % 12 === 10 ? 0 : 1) << NOT_SEVENTH_SHIFT) | root
  );
}

/**
 * Adds to `keys` the readings of every quality on a root that is played
 * (`rel`: the input relative to that root), and to `exactReadings` those
 * without a missing or an extra tone.
 */
function addPlayedRootReadings(rel: number, root: number, bassKeys: number): void {
  let count = readings.keys;
  let exactCount = readings.exact;
  for (let q = 0; q < QUALITY_COUNT; q++) {
    const iv = INTERVAL_MASK[q];
    if (bitCount(iv & rel) < NEEDED[q]) continue;
    const extraBits = rel & ~iv;
    const extra = bitCount(extraBits);
    if (extra > 1) continue;
    const missingBits = iv & ~rel;
    const coreMissing = bitCount(missingBits & CORE_MASK[q]);
    if (coreMissing > 1) continue;
    // With enough tones present, at most one extra and at most one core tone
    // missing, the reading is accepted (exact and clean readings included).
    if (extraBits === 0 && missingBits === 0) exactReadings[exactCount++] = (q << QUALITY_SHIFT) | root;
    const tier = extra === 0 && coreMissing === 0 ? TIER_CLEAN : TIER_OTHER;
    keys[count++] =
      (tier << TIER_SHIFT) |
      (extra << EXTRA_SHIFT) |
      (bitCount(missingBits) << MISSING_SHIFT) |
      (q << QUALITY_SHIFT) |
      bassKeys;
  }
  readings.keys = count;
  readings.exact = exactCount;
}

/** Adds to `keys` the dominant-family readings on a root that is not played (`rel`: the input relative to it). */
function addRootlessReadings(rel: number, bassKeys: number): void {
  let count = readings.keys;
  for (let d = 0; d < DOMINANT_INDICES.length; d++) {
    const q = DOMINANT_INDICES[d];
    const iv = INTERVAL_MASK[q];
    if (rel & ~iv) continue;
    if (bitCount(iv & rel) < 3) continue;
    const missingBits = iv & ~rel;
    if (missingBits & CORE_MASK[q]) continue;
    keys[count++] =
      (TIER_ROOTLESS << TIER_SHIFT) | (bitCount(missingBits) << MISSING_SHIFT) | (q << QUALITY_SHIFT) | bassKeys;
  }
  readings.keys = count;
}

/** Fills `keys` and `exactReadings` with every accepted reading of the input on every root. */
function collectReadings(inputMask: number, bass: number, inferRootless: boolean): void {
  readings.keys = 0;
  readings.exact = 0;
  for (let root = 0; root < 12; root++) {
    const rel = rotateDown(inputMask, root);
    if ((rel & 1) !== 0) addPlayedRootReadings(rel, root, bassKeysOf(root, bass));
    else if (inferRootless) addRootlessReadings(rel, bassKeysOf(root, bass));
  }
}

/** The names of the exact readings in `exactReadings`, without repeats. */
function exactNamesOf(bass: number, mode: SpellingMode): string[] {
  const exactNames: string[] = [];
  for (let i = 0; i < readings.exact; i++) {
    const reading = exactReadings[i];
    const name = exactName(reading & 0xf, reading >>> QUALITY_SHIFT, bass, mode);
    if (!exactNames.includes(name)) exactNames.push(name);
  }
  return exactNames;
}

/**
 * Names the chord formed by `notes` (note numbers in any order, duplicates
 * allowed; entries that are not finite numbers are ignored). Never throws.
 */
export function identifyChord(notes: readonly unknown[], options: IdentifyOptions = {}): ChordAnalysis {
  const opts: IdentifyOptions = options !== null && typeof options === "object" ? options : {};
  const { inputMask, lowest } = readNotes(notes);
  if (inputMask === 0) return { pitchClasses: [], bass: null, matches: [] };

  const bass = pitchClass(lowest);
  const pitchClasses: number[] = [];
  for (let pc = 0; pc < 12; pc++) if ((inputMask >>> pc) & 1) pitchClasses.push(pc);

  collectReadings(inputMask, bass, opts.inferRootless !== false);
  const count = readings.keys;
  const kept = Math.min(count, maxResultsOf(opts));
  if (kept === 0) return { pitchClasses, bass, matches: [] };

  const mode = spellingMode(opts);
  const exactNames = exactNamesOf(bass, mode);
  const sorted = keys.subarray(0, count).sort();
  const matches: ChordMatch[] = new Array(kept);
  for (let i = 0; i < kept; i++) matches[i] = makeMatch(sorted[i], inputMask, bass, mode, exactNames);
  return { pitchClasses, bass, matches };
}

/**
 * Names the chord sounded by a shape on a fretboard. Throws the errors of
 * `shapeNotes` for a fret that is negative or fractional or on a string the
 * tuning does not have.
 */
export function identifyShape(config: FretboardConfig, shape: Shape, options: IdentifyOptions = {}): ChordAnalysis {
  return identifyChord(shapeNotes(config, shape), options);
}
