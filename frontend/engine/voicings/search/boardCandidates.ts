// The candidate frets of every string in every search window of a fretboard,
// with their notes and pitch classes: everything about a search's choices that
// does not depend on the notes searched for. Kept for the few fretboard and
// window layouts used last, so that a search only picks out the candidates
// whose pitch classes it wants.
//
// Memory bound: at most BOARD_CACHE_SIZE layouts, each cached only for a
// highest fret up to BOARD_CACHED_FRETS and a window of at most
// BOARD_CACHED_SPAN frets. A layout holds windows x strings x (span + 1)
// candidates of three 32-bit numbers: with the page's tunings (at most 8
// strings) at most 49 x 8 x 13 x 12 bytes, about 61 KB, so about 1 MB for the
// whole cache; the default layout (15 frets, span 4, 6 strings) takes about
// 6 KB.

import { fretGrid, type FretGrid } from "./fretGrid.ts";
import { pitchClass } from "../../pitch/index.ts";
import { fretNote, openStringNote, type FretboardConfig } from "../../fretboard/index.ts";

/** A fretboard and the windows searched on it. */
export interface BoardLayout {
  config: FretboardConfig;
  strings: number;
  maxFret: number;
  maxSpan: number;
  startFret: number;
}

/**
 * Windows starting at consecutive frets from `firstStart` and the candidates
 * of each string in each. A search's windows also start at consecutive frets,
 * so they are a run of these.
 */
export interface BoardCandidates {
  firstStart: number;
  windows: number;
  windowStart: Float64Array;
  windowEnd: Float64Array;
  /** Most candidates of one string in one window (open string and window frets). */
  perSlot: number;
  /** Per window and string (slot `wi * strings + s`): candidates from `slot * perSlot`, open first, then frets ascending. */
  frets: Int32Array;
  notes: Int32Array;
  pcs: Int32Array;
  counts: Int32Array;
}

const BOARD_CACHE_SIZE = 16;
const BOARD_CACHED_FRETS = 48;
const BOARD_CACHED_SPAN = 12;
const boards = new Map<string, BoardCandidates>();

/**
 * Window starts in enumeration order. Windows hold whole frets only; past the
 * first window, a window cut short by the top of the neck holds nothing that
 * the window before did not.
 */
export function windowStarts(startFret: number, maxFret: number, maxSpan: number): number[] {
  const spanFrets = Math.floor(maxSpan);
  const topFret = Math.floor(maxFret);
  const starts: number[] = [];
  for (let start = startFret; start <= maxFret; start++) {
    if (start > startFret && start + spanFrets - 1 > topFret) break;
    starts.push(start);
  }
  return starts;
}

function noteAt(config: FretboardConfig, grid: FretGrid, s: number, f: number): number {
  // The grid holds whole frets; any other fret is refused by fretNote.
  return Number.isInteger(f) && f <= grid.topFret ? grid.notes[s * (grid.topFret + 1) + f] : fretNote(config, s, f);
}

function buildBoard(layout: BoardLayout, starts: readonly number[]): BoardCandidates {
  const { config, strings, maxFret, maxSpan } = layout;
  const spanFrets = Math.floor(maxSpan);
  const topFret = Math.floor(maxFret);
  const windows = starts.length;
  const perSlot = 1 + Math.max(0, Math.min(spanFrets, topFret + 1));
  const size = windows * strings * perSlot;
  const board: BoardCandidates = {
    firstStart: windows > 0 ? starts[0] : 0,
    windows,
    windowStart: Float64Array.from(starts),
    windowEnd: Float64Array.from(starts, (start) => Math.min(topFret, start + spanFrets - 1)),
    perSlot,
    frets: new Int32Array(size),
    notes: new Int32Array(size),
    pcs: new Int32Array(size),
    counts: new Int32Array(windows * strings),
  };
  const grid = fretGrid(config, Math.max(0, topFret));
  for (let wi = 0; wi < windows; wi++) {
    for (let s = 0; s < strings; s++) {
      const slot = wi * strings + s;
      let at = slot * perSlot;
      const add = (f: number, note: number): void => {
        board.frets[at] = f;
        board.notes[at] = note;
        board.pcs[at] = pitchClass(note);
        at++;
      };
      add(0, openStringNote(config, s));
      for (let f = Math.max(starts[wi], 1); f <= board.windowEnd[wi]; f++) add(f, noteAt(config, grid, s, f));
      board.counts[slot] = at - slot * perSlot;
    }
  }
  return board;
}

/**
 * Candidates for the windows of a search on a fretboard layout. For a whole
 * start fret they hold every window from fret 0 up and come from the cache
 * when it holds them; the search's windows begin at its start fret.
 */
export function boardCandidates(layout: BoardLayout): BoardCandidates {
  const { config, strings, maxFret, maxSpan, startFret } = layout;
  if (maxFret > BOARD_CACHED_FRETS || maxSpan > BOARD_CACHED_SPAN || !Number.isInteger(startFret) || startFret < 0) {
    return buildBoard(layout, windowStarts(startFret, maxFret, maxSpan));
  }
  const key = `${config.tuning.strings.join(",")}|${config.capo}|${strings}|${maxFret}|${maxSpan}`;
  const cached = boards.get(key);
  if (cached !== undefined) {
    // Most recently used last.
    boards.delete(key);
    boards.set(key, cached);
    return cached;
  }
  const topFret = Math.floor(maxFret);
  const board = buildBoard(
    layout,
    Array.from({ length: Math.max(0, topFret + 1) }, (_, start) => start),
  );
  boards.set(key, board);
  if (boards.size > BOARD_CACHE_SIZE) boards.delete(boards.keys().next().value as string);
  return board;
}
