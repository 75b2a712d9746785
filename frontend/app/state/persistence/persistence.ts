// Stored records: local storage (custom tunings, tuning selection, settings)
// and the host project's UI-state string (settings and the recall).
// Everything read is validated field by field; nothing read is trusted.

import { isMidiNote, type Tuning } from "../../../engine/index.ts";
import { isBoardEntry } from "../board/index.ts";
import { withKeyChordsOpen } from "../keyChords/index.ts";
import { withSmoothVoicings } from "../recall/index.ts";
import type { BoardEntry, RecallEntry, Selection, Settings } from "../types.ts";

export const SETTINGS_KEY = "plavo.settings.v1";
export const SELECTION_KEY = "plavo.selection.v1";
export const CUSTOM_TUNINGS_KEY = "plavo.customTunings.v1";

export const UI_SETTINGS_KEY = "settings";
export const UI_RECALL_KEY = "recallStrip";
export const RECALL_STRIP_VERSION = 1;
export const RECALL_LIMIT = 4;

export const DEFAULT_SETTINGS: Readonly<Settings> = Object.freeze({
  flipStrings: false,
  cyclerHintDismissed: false,
});
/**
 * Every setting by name. `leftHanded` came later: a record that never had it
 * reads as false, and it is written only once it has been set.
 */
export const SETTING_NAMES: readonly (keyof Settings)[] = Object.freeze([
  "flipStrings",
  "cyclerHintDismissed",
  "leftHanded",
]);
export const DEFAULT_SELECTION: Readonly<Selection> = Object.freeze({ tuningId: "standard", capo: 0 });

export const DEFAULT_FRET_COUNT = 15;

/** A JSON object (not null, not an array). */
export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

// ---- local storage ----

/** The page's local storage, or null where it is unavailable or refuses access. */
export function pageStorage(): Storage | null {
  try {
    return typeof window === "undefined" ? null : (window.localStorage ?? null);
  } catch {
    return null;
  }
}

/** The parsed JSON under a key; undefined when missing, unreadable or unparsable. */
export function readStored(storage: Storage | null, key: string): unknown {
  if (!storage) return undefined;
  try {
    const text = storage.getItem(key);
    return text === null ? undefined : JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** Writes a record as JSON text; a failing write is ignored. */
export function writeStored(storage: Storage | null, key: string, value: unknown): void {
  if (!storage) return;
  try {
    storage.setItem(key, JSON.stringify(value));
  } catch {
    // quota, privacy mode: the page goes on without saving
  }
}

// ---- validation ----

export function validateSettings(value: unknown): Settings {
  const record = isRecord(value) ? value : {};
  const settings: Settings = {
    flipStrings: typeof record.flipStrings === "boolean" ? record.flipStrings : DEFAULT_SETTINGS.flipStrings,
    cyclerHintDismissed:
      typeof record.cyclerHintDismissed === "boolean"
        ? record.cyclerHintDismissed
        : DEFAULT_SETTINGS.cyclerHintDismissed,
    ...(record.leftHanded === true ? { leftHanded: true } : {}),
  };
  return withKeyChordsOpen(withSmoothVoicings(settings, record.smoothVoicings), record.keyChordsOpen);
}

/**
 * Settings saved with the host project, taking the place of `current`: each
 * field validated like the local record, except that a `leftHanded` of
 * another type than boolean leaves the current value in place.
 */
export function mergeSavedSettings(current: Settings, value: unknown): Settings {
  const settings = validateSettings(value);
  const saved = isRecord(value) ? value.leftHanded : undefined;
  if (saved !== undefined && typeof saved !== "boolean" && current.leftHanded !== undefined) {
    settings.leftHanded = current.leftHanded;
  }
  return settings;
}

/** A capo the fretboard accepts: a non-negative integer. */
export function isValidCapo(value: unknown): value is number {
  return typeof value === "number" && Number.isInteger(value) && value >= 0;
}

/**
 * The tuning id must be a non-empty string and the capo a non-negative
 * integer (anything else would break the fretboard); each falls back on its
 * own default.
 */
export function validateSelection(value: unknown): Selection {
  const record = isRecord(value) ? value : {};
  return {
    tuningId:
      typeof record.tuningId === "string" && record.tuningId.length > 0 ? record.tuningId : DEFAULT_SELECTION.tuningId,
    capo: isValidCapo(record.capo) ? record.capo : DEFAULT_SELECTION.capo,
  };
}

/** Strings a fretboard can use: 3 to 8 whole note numbers in 0..127. */
export function isValidTuningStrings(value: unknown): value is number[] {
  return Array.isArray(value) && value.length >= 3 && value.length <= 8 && value.every(isMidiNote);
}

/** A custom tuning with string `id` and `name` and usable strings, copied; else null. */
export function validateTuning(value: unknown): Tuning | null {
  if (!isRecord(value)) return null;
  const { id, name, strings } = value;
  if (typeof id !== "string" || typeof name !== "string" || !isValidTuningStrings(strings)) return null;
  return { id, name, strings: [...strings] };
}

/** The stored custom tunings: unusable entries are dropped one by one, order kept. */
export function validateCustomTunings(value: unknown): Tuning[] {
  if (!Array.isArray(value)) return [];
  const list: Tuning[] = [];
  for (const item of value) {
    const tuning = validateTuning(item);
    if (tuning) list.push(tuning);
  }
  return list;
}

/** A stored chord entry with exactly its three fields, or null when anything is off. */
export function validateRecallEntry(value: unknown): RecallEntry | null {
  if (!isRecord(value)) return null;
  const { symbol, shape, notes } = value;
  if (typeof symbol !== "string" || !Array.isArray(shape) || !Array.isArray(notes)) return null;
  if (shape.length === 0 || !shape.every(isBoardEntry)) return null;
  if (!notes.every((n) => typeof n === "number" && Number.isFinite(n))) return null;
  return { symbol, shape: [...(shape as BoardEntry[])], notes: [...(notes as number[])] };
}

/** A chord entry as it is written: exactly `symbol`, `shape`, `notes`. */
export function storedEntry(entry: RecallEntry): { symbol: string; shape: BoardEntry[]; notes: number[] } {
  return { symbol: entry.symbol, shape: [...entry.shape], notes: [...entry.notes] };
}

export interface RestoredRecall {
  recall: RecallEntry[];
  grip: RecallEntry | null;
}

/**
 * Reads a "recallStrip" value: only version 1 with a `recall` array counts.
 * Invalid entries are dropped; a longer list keeps its newest four.
 */
export function readRecallStrip(value: unknown): RestoredRecall | null {
  if (!isRecord(value) || value.v !== RECALL_STRIP_VERSION || !Array.isArray(value.recall)) return null;
  const recall: RecallEntry[] = [];
  for (const item of value.recall) {
    const entry = validateRecallEntry(item);
    if (entry) recall.push(entry);
  }
  return { recall: recall.slice(-RECALL_LIMIT), grip: validateRecallEntry(value.grip) };
}

/** Parses a UI-state string into its object, or null. */
export function parseUiState(text: string | null): Record<string, unknown> | null {
  if (text === null) return null;
  try {
    const value: unknown = JSON.parse(text);
    return isRecord(value) ? value : null;
  } catch {
    return null;
  }
}

// ---- page address ----

export interface QueryOptions {
  compact: boolean;
  fretCount: number;
}

/** `m4l=1` asks for the compact layout; `frets` (an integer 3..24) sets the fret count. */
export function readQuery(search: string): QueryOptions {
  let params: URLSearchParams;
  try {
    params = new URLSearchParams(search);
  } catch {
    params = new URLSearchParams();
  }
  const fretsText = params.get("frets");
  const frets = fretsText === null || fretsText.trim() === "" ? NaN : Number(fretsText);
  return {
    compact: params.get("m4l") === "1",
    fretCount: Number.isInteger(frets) && frets >= 3 && frets <= 24 ? frets : DEFAULT_FRET_COUNT,
  };
}

// ---- UI-state writes ----

export interface UiStateAccess {
  loadUiState(): Promise<string | null>;
  saveUiState(text: string): Promise<void> | void;
}

/**
 * Writes one key of the UI-state object, one write after the other, each a
 * read-modify-write of the whole object, so that writes requested together
 * keep each other's keys and every other key stays as found.
 *
 * A "settings" write gives up when the stored text is not JSON (it is left
 * alone); a "recallStrip" write then starts from an empty object.
 */
export interface UiStateWriter {
  write(key: string, value: unknown): Promise<void>;
}

export function createUiStateWriter(access: UiStateAccess): UiStateWriter {
  let queue: Promise<void> = Promise.resolve();
  const run = async (key: string, value: unknown) => {
    const text = await access.loadUiState();
    let current: unknown = {};
    if (text !== null) {
      try {
        current = JSON.parse(text);
      } catch {
        if (key === UI_SETTINGS_KEY) return;
        current = {};
      }
    }
    const object = isRecord(current) ? { ...current } : {};
    object[key] = value;
    await access.saveUiState(JSON.stringify(object));
  };
  return {
    write(key, value) {
      queue = queue.then(() => run(key, value)).catch(() => {});
      return queue;
    },
  };
}
