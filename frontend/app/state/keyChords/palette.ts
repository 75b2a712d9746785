// The "Key chords" palette as the page shows it: the key it is in (the one
// chosen, or the recall's estimated key under "Auto"), the chords of that
// key, and the chords that usually follow the recall's last chord.

import {
  identifyChord,
  keyChords,
  nextChords,
  type Key,
  type KeyChord,
  type NextChord,
} from "../../../engine/index.ts";
import type { RecallEntry } from "../types.ts";

/** What the palette shows. */
export interface KeyPaletteView {
  /** The key chosen in the picker, or null for "Auto". */
  chosen: Key | null;
  /** The key the chords are in: the chosen one, else the estimate; null without either. */
  key: Key | null;
  sevenths: boolean;
  /** The key's chords (empty without a key). */
  chords: KeyChord[];
  /** Symbol of the recall's last chord, "" when the recall is empty. */
  lastSymbol: string;
  /** The key's chords ranked as continuations of the last chord (empty without a ranking). */
  next: NextChord[];
}

/** The root of the first name of a chord's notes, when that root sounds. */
function rootOf(entry: RecallEntry): number | null {
  const match = identifyChord(entry.notes).matches[0];
  return match === undefined || match.rootless ? null : match.root;
}

export function keyPaletteView(input: {
  chosen: Key | null;
  estimated: Key | null;
  sevenths: boolean;
  recall: readonly RecallEntry[];
}): KeyPaletteView {
  const { chosen, sevenths, recall } = input;
  const key = chosen ?? input.estimated;
  const last = recall.at(-1);
  const lastRoot = last === undefined ? null : rootOf(last);
  return {
    chosen,
    key,
    sevenths,
    chords: key === null ? [] : keyChords(key, { sevenths }),
    lastSymbol: last?.symbol ?? "",
    next: key === null || lastRoot === null ? [] : nextChords(key, { root: lastRoot }, { sevenths }),
  };
}
