// The recall: how a settled chord is merged into it, and the
// labels and payload used to drag or save it.

import { packSequence } from "../../bridge/index.ts";
import { pitchClass } from "../../../engine/index.ts";
import { sameItems } from "../../store/index.ts";
import { RECALL_LIMIT } from "../persistence/index.ts";
import type { RecallEntry } from "../types.ts";

/** A chord must stand this long before it is captured. */
export const CAPTURE_DELAY_MS = 600;
/** Within this time a fuller (or thinner) chord replaces (or yields to) the last one. */
export const MERGE_WINDOW_MS = 4000;

export const FALLBACK_LABEL = "plavo-chord";

function pitchClassSet(entry: RecallEntry): Set<number> {
  const classes = entry.pitchClasses ?? entry.notes.map(pitchClass);
  return new Set(classes);
}

function strictlyContains(outer: Set<number>, inner: Set<number>): boolean {
  if (outer.size <= inner.size) return false;
  for (const pc of inner) if (!outer.has(pc)) return false;
  return true;
}

function sameSet(x: Set<number>, y: Set<number>): boolean {
  return x.size === y.size && [...x].every((pc) => y.has(pc));
}

/**
 * Merges a newly settled chord (with its `settledAt`) into the list and
 * returns the new list, or the same list when nothing changes.
 */
export function mergeRecall(list: readonly RecallEntry[], entry: RecallEntry): readonly RecallEntry[] {
  const last = list.length > 0 ? list[list.length - 1] : undefined;
  if (last) {
    const fresh = pitchClassSet(entry);
    const previous = pitchClassSet(last);
    if (
      last.settledAt !== undefined &&
      entry.settledAt !== undefined &&
      entry.settledAt - last.settledAt < MERGE_WINDOW_MS
    ) {
      if (strictlyContains(fresh, previous)) return [...list.slice(0, -1), entry];
      if (strictlyContains(previous, fresh)) return list;
    }
    if (last.symbol === entry.symbol && sameItems(last.notes, entry.notes)) return list;
    // The same chord again, in another voicing or with a note doubled: the
    // newer voicing takes the last entry's place, however late it comes.
    if (last.symbol === entry.symbol && sameSet(fresh, previous)) return [...list.slice(0, -1), entry];
  }
  const kept = list.length >= RECALL_LIMIT ? list.slice(list.length - RECALL_LIMIT + 1) : list;
  return [...kept, entry];
}

/** File label of one chord: its symbol without surrounding blanks. */
export function chordLabel(topSymbol: string): string {
  const label = topSymbol.trim();
  return label.length > 0 ? label : FALLBACK_LABEL;
}

const UNSAFE_IN_LABEL = /[\\/:*?"<>|\s]/g;

/** File label of the recall: the symbols joined with "_", without characters a file name cannot take. */
export function recallLabel(list: readonly RecallEntry[]): string {
  const label = list
    .map((e) => e.symbol)
    .join("_")
    .replace(UNSAFE_IN_LABEL, "");
  return label.length > 0 ? label : FALLBACK_LABEL;
}

/** The recall's chords, oldest first, packed for the native side. */
export function recallPayload(list: readonly RecallEntry[]): number[] {
  return packSequence(list.map((e) => e.notes));
}
