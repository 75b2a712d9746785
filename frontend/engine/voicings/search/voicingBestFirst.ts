// The best-first walk of a voicing search, for when only the best few note
// sets are wanted. Partial shapes of every window wait in one queue ordered
// by the lower bound on the score of their completions; the walk always
// extends the most promising one by one string. Once the sink holds its few
// note sets, a partial shape whose bound exceeds the sink's threshold cannot
// matter, and neither can any after it in the queue, so the walk stops. It
// thus extends only the partial shapes whose bound is below the final
// threshold, however late the good shapes would come in the plain
// enumeration.
//
// Each shape carries its place in the plain enumeration (window, then the
// choice indices as digits) as its order, which breaks ties between equal
// scores exactly as the enumeration's running count would.

import { BOUND_SLACK, evaluateLeaf, startLeafSearch, type LeafSearch } from "./voicingLeaf.ts";
import {
  completable,
  emptyCursor,
  emptyPrefix,
  enterWindow,
  extendByChoice,
  type Prefix,
  type WindowCursor,
} from "./voicingPrefix.ts";
import { emptyHeap, heapMinKey, heapPop, heapPush, type IndexHeap } from "./indexHeap.ts";
import { scoreBound } from "./voicingScore.ts";
import type { Sink } from "./voicingSinks.ts";
import type { SearchScratch } from "./voicingScratch.ts";
import { scratchFloat64, scratchInt32 } from "./scratchArrays.ts";

// A queued partial shape: NODE integers in `nodes` and its place in
// `places`. It records its window, how many strings it has chosen, the
// partial shape it extends and the fret it chose for its last string (-1
// muted), and its prefix summary.
const WINDOW = 0;
const DEPTH = 1;
const PARENT = 2;
const CHOSEN = 3;
const COUNT = 4;
const FRETTED = 5;
const FMIN = 6;
const FMAX = 7;
const LOW = 8;
const LOW_PC = 9;
const MASK = 10;
const INNER = 11;
const PENDING = 12;
const OPENS = 13;
const HAS_END = 14;
const NODE = 15;

const INITIAL_NODES = 256;
const QUEUE_NAMES = { items: "bestFirstQueueItems", keys: "bestFirstQueueKeys" };

interface BestFirst {
  leaf: LeafSearch;
  scratch: SearchScratch;
  window: WindowCursor;
  nodes: Int32Array;
  places: Float64Array;
  /** Nodes the three arrays have room for. */
  capacity: number;
  nodeCount: number;
  /** The queued nodes by bound. */
  queue: IndexHeap;
  /** The node being extended and its child under construction. */
  parent: Prefix;
  child: Prefix;
}

/** Queues a partial shape; returns its index. */
function storeNode(search: BestFirst, depth: number, parent: number, chosen: number, p: Prefix): number {
  const index = search.nodeCount++;
  if (index === search.capacity) growNodes(search, 2 * search.capacity);
  const nodes = search.nodes;
  const at = index * NODE;
  nodes[at + WINDOW] = search.window.index;
  nodes[at + DEPTH] = depth;
  nodes[at + PARENT] = parent;
  nodes[at + CHOSEN] = chosen;
  search.places[index] = p.place;
  nodes[at + COUNT] = p.count;
  nodes[at + FRETTED] = p.fretted;
  nodes[at + FMIN] = p.fmin;
  nodes[at + FMAX] = p.fmax;
  nodes[at + LOW] = p.low;
  nodes[at + LOW_PC] = p.lowPc;
  nodes[at + MASK] = p.mask;
  nodes[at + INNER] = p.inner;
  nodes[at + PENDING] = p.pending;
  nodes[at + OPENS] = p.opens;
  nodes[at + HAS_END] = p.hasEnd ? 1 : 0;
  return index;
}

/** Makes room for `capacity` nodes, keeping the nodes stored. */
function growNodes(search: BestFirst, capacity: number): void {
  const { nodes, places } = search;
  search.nodes = scratchInt32("bestFirstNodes", capacity * NODE);
  search.places = scratchFloat64("bestFirstPlaces", capacity);
  if (search.nodes !== nodes) search.nodes.set(nodes.subarray(0, search.nodeCount * NODE));
  if (search.places !== places) search.places.set(places.subarray(0, search.nodeCount));
  search.capacity = capacity;
}

function loadNode(search: BestFirst, index: number, p: Prefix): void {
  const nodes = search.nodes;
  const at = index * NODE;
  p.count = nodes[at + COUNT];
  p.fretted = nodes[at + FRETTED];
  p.fmin = nodes[at + FMIN];
  p.fmax = nodes[at + FMAX];
  p.low = nodes[at + LOW];
  p.lowPc = nodes[at + LOW_PC];
  p.mask = nodes[at + MASK];
  p.inner = nodes[at + INNER];
  p.pending = nodes[at + PENDING];
  p.opens = nodes[at + OPENS];
  p.hasEnd = nodes[at + HAS_END] !== 0;
  p.place = search.places[index];
}

/** Writes the strings the node has chosen into the shape being built. */
function rebuildShape(search: BestFirst, index: number): void {
  const nodes = search.nodes;
  for (let at = index * NODE; nodes[at + DEPTH] > 0; at = nodes[at + PARENT] * NODE) {
    const fret = nodes[at + CHOSEN];
    search.leaf.shape[nodes[at + DEPTH] - 1] = fret < 0 ? "x" : fret;
  }
}

/** Extends the node by every choice of its next string: scores complete shapes, queues promising partial ones. */
function expand(search: BestFirst, index: number): void {
  const { scratch, window, parent: p, child } = search;
  const shape = search.leaf.shape;
  const at = index * NODE;
  const wi = search.nodes[at + WINDOW];
  if (window.index !== wi) enterWindow(scratch, window, wi);
  const s = search.nodes[at + DEPTH];
  loadNode(search, index, p);
  const slot = wi * scratch.strings + s;
  const step = scratch.radix[slot];
  // Only complete shapes are scored, so only their strings are written out.
  const leaf = s + 1 === scratch.strings;
  if (leaf) rebuildShape(search, index);
  for (let digit = 0; digit < scratch.choiceCount[slot]; digit++) {
    const f = extendByChoice(scratch, window, s, digit, p, child, p.place + digit * step);
    if (Number.isNaN(f)) continue;
    if (leaf) {
      shape[s] = f < 0 ? "x" : f;
      if (!window.needEnd || child.hasEnd) evaluateLeaf(search.leaf, child, wi * scratch.combinations + child.place);
    } else if (completable(scratch, window, s + 1, child)) {
      const bound = scoreBound(scratch, window, s + 1, child);
      if (bound <= search.leaf.sink.threshold + BOUND_SLACK)
        heapPush(search.queue, storeNode(search, s + 1, index, f, child), bound);
    }
  }
}

/** Queues the empty shape of every window whose bound lets it matter. */
function queueWindows(search: BestFirst): void {
  const { scratch, window, parent } = search;
  for (let wi = 0; wi < scratch.windows; wi++) {
    enterWindow(scratch, window, wi);
    if (!completable(scratch, window, 0, parent)) continue;
    const bound = scoreBound(scratch, window, 0, parent);
    heapPush(search.queue, storeNode(search, 0, -1, -1, parent), bound);
  }
}

/**
 * Offers to the sink every accepted shape whose score can reach it, best
 * bounds first. Needs a scratch whose score bound holds (`boundable`) and at
 * least one string.
 */
export function walkBest(scratch: SearchScratch, sink: Sink): LeafSearch {
  const search: BestFirst = {
    leaf: startLeafSearch(scratch, sink),
    scratch,
    window: emptyCursor(),
    nodes: scratchInt32("bestFirstNodes", INITIAL_NODES * NODE),
    places: scratchFloat64("bestFirstPlaces", INITIAL_NODES),
    capacity: INITIAL_NODES,
    nodeCount: 0,
    queue: emptyHeap(QUEUE_NAMES, INITIAL_NODES),
    parent: emptyPrefix(),
    child: emptyPrefix(),
  };
  queueWindows(search);
  while (search.queue.size > 0 && heapMinKey(search.queue) <= sink.threshold + BOUND_SLACK) {
    expand(search, heapPop(search.queue));
  }
  return search.leaf;
}
