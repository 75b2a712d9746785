// The plain walk of a voicing search: every window in turn, every choice of
// every string depth-first (string 0 outermost), shapes accepted in exactly
// the order of the plain enumeration, so a running count orders them.
//
// A shape whose fretted notes fit in window w also fits in window w - 1
// unless its highest fret is the last fret of window w. So past the first
// window only shapes reaching the window's last fret are new; all others were
// evaluated before and would be skipped as already seen. The walk enforces
// this directly instead of remembering every key it has tried.

import { evaluateLeaf, startLeafSearch, type LeafSearch } from "./voicingLeaf.ts";
import {
  completable,
  emptyCursor,
  emptyPrefix,
  enterWindow,
  extendByChoice,
  type Prefix,
  type WindowCursor,
} from "./voicingPrefix.ts";
import type { Sink } from "./voicingSinks.ts";
import type { SearchScratch } from "./voicingScratch.ts";

interface Descent {
  leaf: LeafSearch;
  scratch: SearchScratch;
  window: WindowCursor;
  /** Summary of strings 0..s-1 at index s. */
  prefixes: Prefix[];
}

/** Enumerates every completion of the prefix at string s. */
function descend(search: Descent, s: number): void {
  const { scratch, window, prefixes } = search;
  const shape = search.leaf.shape;
  const p = prefixes[s];
  if (s === scratch.strings) {
    if (!window.needEnd || p.hasEnd) evaluateLeaf(search.leaf, p, NaN);
    return;
  }
  if (!completable(scratch, window, s, p)) return;
  const child = prefixes[s + 1];
  const count = scratch.choiceCount[window.index * scratch.strings + s];
  for (let digit = 0; digit < count; digit++) {
    const f = extendByChoice(scratch, window, s, digit, p, child, 0);
    if (Number.isNaN(f)) continue;
    shape[s] = f < 0 ? "x" : f;
    descend(search, s + 1);
  }
  shape[s] = "x";
}

/** Offers every accepted shape of the search to the sink, in enumeration order. */
export function walkAll(scratch: SearchScratch, sink: Sink): LeafSearch {
  const search: Descent = {
    leaf: startLeafSearch(scratch, sink),
    scratch,
    window: emptyCursor(),
    prefixes: Array.from({ length: scratch.strings + 1 }, emptyPrefix),
  };
  for (let wi = 0; wi < scratch.windows; wi++) {
    enterWindow(scratch, search.window, wi);
    descend(search, 0);
  }
  return search.leaf;
}
