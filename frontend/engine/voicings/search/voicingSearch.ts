// The voicing search: every playable way to sound a set of pitch classes
// within sliding windows of frets, scored, best shape per distinct note set.
// The whole score map comes from the plain walk in enumeration order; when
// only the best few note sets are wanted, the best-first walk finds them
// without visiting the shapes that cannot matter.

import { walkBest } from "./voicingBestFirst.ts";
import { walkAll } from "./voicingDescent.ts";
import type { LeafSearch } from "./voicingLeaf.ts";
import {
  compareVoicings,
  FullSink,
  TopSink,
  type Kept,
  type NoteSetKey,
  type ScoreMap,
  type Sink,
  type Voicing,
} from "./voicingSinks.ts";
import { searchParams, type SearchParams, type VoicingSearchOptions } from "./voicingParams.ts";
import { searchScratch } from "./voicingScratch.ts";
import { shapeNotes } from "../../fretboard/index.ts";

/** Counters of voicing searches, for measuring them. */
export interface VoicingSearchStats {
  /** Complete shapes reached by the enumeration. */
  visited: number;
  /** Shapes that passed every rejection and were scored. */
  scored: number;
}

/**
 * Offers every accepted shape of a search to the sink. Without `bounded` in
 * enumeration order, `order` counting the accepted shapes; with it (and
 * weights that let partial scores bound complete ones) best-first, `order`
 * being each shape's place in the enumeration, which orders shapes the same
 * way.
 */
function runSearch(params: SearchParams, sink: Sink, bounded: boolean, stats?: VoicingSearchStats): void {
  const scratch = searchScratch(params, bounded);
  const walked: LeafSearch =
    scratch.boundable && scratch.strings > 0 ? walkBest(scratch, sink) : walkAll(scratch, sink);
  if (stats !== undefined) {
    stats.visited += walked.visited;
    stats.scored += walked.scored;
  }
}

/**
 * Scores every playable shape of the input pitch classes within sliding
 * windows of frets and keeps, for each distinct set of sounding notes, the
 * best-scoring shape (the earliest one on equal scores).
 */
export function searchVoicings(options: VoicingSearchOptions): ScoreMap {
  const sink = new FullSink();
  const { weights, filter, positionTarget } = options;
  runSearch(searchParams(options, weights, options.startFret ?? 1, filter, positionTarget), sink, false);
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
