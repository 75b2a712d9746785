// The voicing search: every playable way to sound a set of pitch classes
// within sliding windows of frets, scored, best shape per distinct note set.
//
// The search walks the windows up the neck and enumerates one choice per
// string depth-first (string 0 outermost). Two things keep it fast without
// changing its outcome:
//
// * A shape whose fretted notes fit in window w also fits in window w - 1
//   unless its highest fret is the last fret of window w. So past the first
//   window only shapes reaching the window's last fret are new; all others
//   were evaluated before and would be skipped as already seen. The descent
//   enforces this directly instead of remembering every key it has tried.
// * Rejections that depend only on the strings chosen so far (too few notes
//   left to reach the minimum, the filter of the alternative search, and, when
//   only the best few results are wanted, a lower bound on the score) cut whole
//   subtrees while descending.
//
// When only the best few note sets are wanted (`searchBest`), the windows are
// visited most promising first, so the bound bites early. Each shape then
// carries its place in the plain enumeration instead of a running count,
// which breaks ties between equal scores exactly as the count would.

import { emptyPrefix, scoreBound, shapeAccepted, shapeScore, type Prefix, type WindowCursor } from "./voicingScore.ts";
import {
  compareVoicings,
  FullSink,
  noteSetKey,
  TopSink,
  type Kept,
  type NoteSetKey,
  type ScoreMap,
  type Sink,
  type Voicing,
} from "./voicingSinks.ts";
import {
  CHOICE,
  DISTINCT_MAX_NOTES,
  DISTINCT_MIN_NOTES,
  FRET,
  HAS_END,
  NOTE,
  PC,
  PC_BIT,
  searchTables,
  SOUNDABLE,
  SUFFIX,
  type SearchParams,
  type SearchTables,
} from "./voicingTables.ts";
import { shapeNotes, type Shape } from "./tunings.ts";

/** Counters of voicing searches, for measuring them. */
export interface VoicingSearchStats {
  /** Complete shapes reached by the enumeration. */
  visited: number;
  /** Shapes that passed every rejection and were scored. */
  scored: number;
}

/** Slack on the score bound so rounding can never prune a shape that belongs in the result. */
const BOUND_SLACK = 1e-9;

/** The state of one search while it descends. */
interface Search {
  tables: SearchTables;
  sink: Sink;
  /** Shapes carry their enumeration place as `order` (else a running count). */
  placeOrder: boolean;
  window: WindowCursor;
  /** Summary of strings 0..s-1 at index s. */
  prefixes: Prefix[];
  shape: Shape;
  /** The sounding notes of the shape, ascending. */
  notes: Int32Array;
  counter: number;
  visited: number;
  scored: number;
}

function enterWindow(search: Search, wi: number): void {
  const { tables, window } = search;
  window.index = wi;
  window.end = tables.windowEnd[wi];
  window.needEnd = tables.windowStart[wi] > tables.startFret;
  window.fretLow = Math.max(tables.windowStart[wi], 1);
  window.suffixBase = wi * (tables.strings + 1);
}

/** Sorts the sounding notes of the shape into `search.notes`; returns their count. */
function sortSounding(search: Search): number {
  const { shape, notes, tables } = search;
  let c = 0;
  for (let s = 0; s < tables.strings; s++) {
    const f = shape[s];
    if (typeof f !== "number") continue;
    const note = tables.openNote[s] + f;
    let j = c++;
    while (j > 0 && notes[j - 1] > note) {
      notes[j] = notes[j - 1];
      j--;
    }
    notes[j] = note;
  }
  return c;
}

/** Scores a complete shape and offers it to the sink. */
function evaluate(search: Search, p: Prefix): void {
  const { tables, sink, shape } = search;
  search.visited++;
  if (!shapeAccepted(tables, p, shape)) return;
  const threshold = tables.boundable ? sink.threshold + BOUND_SLACK : Infinity;
  const score = shapeScore(tables, p, shape, threshold);
  if (Number.isNaN(score)) return;
  const count = sortSounding(search);
  search.scored++;
  const order = search.placeOrder ? search.window.index * tables.combinations + p.place : search.counter++;
  sink.offer(noteSetKey(search.notes, count), score, order, shape, search.notes, count);
}

/** Whether some completion of the prefix at string s can still be accepted and matter. */
function worthDescending(search: Search, s: number, p: Prefix): boolean {
  const { tables, window, sink } = search;
  const at = (window.suffixBase + s) * SUFFIX;
  const reachable = p.count + tables.suffix[at + SOUNDABLE];
  if (reachable < tables.minSounding) return false;
  if (window.needEnd && !p.hasEnd && tables.suffix[at + HAS_END] === 0) return false;
  if (tables.distinctOnly && reachable < DISTINCT_MIN_NOTES) return false;
  if (!tables.boundable || sink.threshold === Infinity) return true;
  return scoreBound(tables, window, s, p) <= sink.threshold + BOUND_SLACK;
}

/** The prefix `p` followed by a muted string. */
function extendMuted(child: Prefix, p: Prefix, place: number): void {
  child.count = p.count;
  child.fretted = p.fretted;
  child.fmin = p.fmin;
  child.fmax = p.fmax;
  child.low = p.low;
  child.lowPc = p.lowPc;
  child.mask = p.mask;
  child.inner = p.inner;
  child.pending = p.count > 0 ? p.pending + 1 : 0;
  child.opens = p.opens;
  child.hasEnd = p.hasEnd;
  child.place = place;
}

/** The prefix `p` followed by the sounding choice at `i` of the choice table. */
function extendSounding(child: Prefix, p: Prefix, choices: Int32Array, i: number, end: number, place: number): void {
  const f = choices[i + FRET];
  const note = choices[i + NOTE];
  const lower = note < p.low;
  child.count = p.count + 1;
  child.fretted = f > 0 ? p.fretted + 1 : p.fretted;
  child.fmin = f > 0 && f < p.fmin ? f : p.fmin;
  child.fmax = f > 0 && f > p.fmax ? f : p.fmax;
  child.low = lower ? note : p.low;
  child.lowPc = lower ? choices[i + PC] : p.lowPc;
  child.mask = p.mask | (1 << choices[i + PC_BIT]);
  child.inner = p.inner + p.pending;
  child.pending = 0;
  child.opens = f === 0 ? p.opens + 1 : p.opens;
  child.hasEnd = p.hasEnd || (f > 0 && f === end);
  child.place = place;
}

/** Enumerates every completion of the prefix at string s. */
function descend(search: Search, s: number): void {
  const { tables, window, prefixes, shape } = search;
  const p = prefixes[s];
  if (s === tables.strings) {
    if (!window.needEnd || p.hasEnd) evaluate(search, p);
    return;
  }
  if (!worthDescending(search, s, p)) return;
  const child = prefixes[s + 1];
  const slot = window.index * tables.strings + s;
  const step = tables.radix[slot];
  const first = slot * tables.maxChoices * CHOICE;
  const count = tables.choiceCount[slot];
  const choices = tables.choices;
  for (let digit = 0; digit < count; digit++) {
    const i = first + digit * CHOICE;
    const f = choices[i + FRET];
    if (f < 0) {
      extendMuted(child, p, p.place + digit * step);
      shape[s] = "x";
    } else {
      const repeated = (p.mask & (1 << choices[i + PC_BIT])) !== 0;
      if (tables.distinctOnly && (repeated || p.count >= DISTINCT_MAX_NOTES)) continue;
      extendSounding(child, p, choices, i, window.end, p.place + digit * step);
      shape[s] = f;
    }
    descend(search, s + 1);
  }
  shape[s] = "x";
}

/**
 * Window visit order: enumeration order, or with a bound the windows whose
 * empty prefix has the lowest bound first, so that good shapes are found early.
 */
function visitOrder(search: Search): number[] {
  const tables = search.tables;
  const order = Array.from({ length: tables.windows }, (_, wi) => wi);
  if (!tables.boundable) return order;
  const rootBound = order.map((wi) => {
    enterWindow(search, wi);
    return scoreBound(tables, search.window, 0, search.prefixes[0]);
  });
  return order.sort((a, b) => rootBound[a] - rootBound[b] || a - b);
}

/**
 * Enumerates the windows of a search and offers every accepted shape to the
 * sink. Without `bounded` the windows and shapes are visited in enumeration
 * order and `order` counts the accepted shapes, exactly as a plain
 * enumeration would. With `bounded` the most promising windows are visited
 * first and `order` is the shape's place in the enumeration (window, then the
 * choice indices as digits), which orders shapes the same way.
 */
function runSearch(params: SearchParams, sink: Sink, bounded: boolean, stats?: VoicingSearchStats): void {
  const tables = searchTables(params, bounded);
  const n = tables.strings;
  const search: Search = {
    tables,
    sink,
    placeOrder: bounded,
    window: { index: 0, end: 0, fretLow: 1, needEnd: false, suffixBase: 0 },
    prefixes: Array.from({ length: n + 1 }, emptyPrefix),
    shape: new Array<Shape[number]>(n).fill("x"),
    notes: new Int32Array(n),
    counter: 0,
    visited: 0,
    scored: 0,
  };
  for (const wi of visitOrder(search)) {
    enterWindow(search, wi);
    descend(search, 0);
  }
  if (stats !== undefined) {
    stats.visited += search.visited;
    stats.scored += search.scored;
  }
}

/**
 * Scores every playable shape of the input pitch classes within sliding
 * windows of frets and keeps, for each distinct set of sounding notes, the
 * best-scoring shape (the earliest one on equal scores).
 */
export function searchVoicings(
  config: SearchParams["config"],
  strings: number,
  maxFret: number,
  maxSpan: number,
  minSounding: number,
  pcSet: ReadonlySet<number>,
  pcList: readonly number[],
  inputLowest: number,
  bassPc: number,
  weights: SearchParams["weights"],
  filter?: SearchParams["filter"],
  positionTarget?: number,
  startFret: number = 1,
): ScoreMap {
  const sink = new FullSink();
  const params: SearchParams = {
    config,
    strings,
    maxFret,
    maxSpan,
    minSounding,
    pcSet,
    pcList,
    inputLowest,
    bassPc,
    weights,
    filter,
    positionTarget,
    startFret,
  };
  runSearch(params, sink, false);
  const result: ScoreMap = new Map();
  for (const voicing of sink.entries.values()) result.set(voicing.midiSig, voicing);
  return result;
}

/** The voicings of a score map, by score ascending, then evaluation order. */
export function rankVoicings(map: ReadonlyMap<string, Voicing>): Voicing[] {
  return Array.from(map.values()).sort(compareVoicings);
}

/** The head of a search's ranking, leaving out excluded note sets, and the best shape of all. */
export interface BestVoicings {
  ranked: Voicing[];
  best: Voicing | null;
}

/** The first `k` entries of the ranking of a search without the excluded note sets, without building the whole map. */
export function searchBest(
  params: SearchParams,
  k: number,
  excluded: ReadonlySet<NoteSetKey>,
  stats?: VoicingSearchStats,
): BestVoicings {
  const sink = new TopSink(Math.max(0, k), excluded);
  runSearch(params, sink, true, stats);
  const toVoicing = (entry: Kept): Voicing => ({
    midiSig: shapeNotes(params.config, entry.shape).join(","),
    score: entry.score,
    order: entry.order,
    shape: entry.shape,
  });
  return {
    ranked: sink.entries.map(toVoicing).sort(compareVoicings),
    best: sink.best === null ? null : toVoicing(sink.best),
  };
}
