// Board shapes and note lists as the store compares and builds them.

import { defaultTuning, tuningPresets, type Tuning } from "../../../engine/index.ts";
import type { BoardEntry, BoardShape } from "../types.ts";

/** A board entry: a fret from 0 up, "x" (muted) or null (untouched). */
export function isBoardEntry(value: unknown): value is BoardEntry {
  return value === null || value === "x" || (typeof value === "number" && Number.isInteger(value) && value >= 0);
}

/** An untouched board of `count` strings. */
export function emptyShape(count: number): BoardShape {
  return new Array<BoardEntry>(count).fill(null);
}

/** Notes as comma-joined text ("" for none), the form in which note lists are compared. */
export function notesKey(notes: readonly number[] | null): string {
  return notes === null ? "" : notes.join(",");
}

/** The custom tuning with that id, else the preset, else the standard tuning. */
export function findTuning(customTunings: readonly Tuning[], id: string): Tuning {
  const presets = tuningPresets();
  // Own keys only: an id such as "constructor" names no preset.
  return customTunings.find((t) => t.id === id) ?? (Object.hasOwn(presets, id) ? presets[id] : defaultTuning());
}
