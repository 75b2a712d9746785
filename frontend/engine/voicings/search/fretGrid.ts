// The note of every string at every fret of a fretboard, up to a highest
// fret, kept for the few fretboards used last so that repeated searches on
// one fretboard read notes instead of computing them.
//
// Memory bound: at most GRID_CACHE_SIZE grids, each of (strings x (highest
// fret + 1)) 32-bit notes, and only for a highest fret up to
// GRID_CACHED_FRETS: with the page's tunings (at most 8 strings) at most
// 16 x 8 x 49 x 4 bytes, about 25 KB.

import { openStringNote, type FretboardConfig } from "../../fretboard/index.ts";

/** Notes by string and fret: `notes[s * (topFret + 1) + f]`. */
export interface FretGrid {
  topFret: number;
  notes: Int32Array;
}

const GRID_CACHE_SIZE = 16;
const GRID_CACHED_FRETS = 48;
const grids = new Map<string, FretGrid>();

function buildGrid(config: FretboardConfig, topFret: number): FretGrid {
  const strings = config.tuning.strings.length;
  const notes = new Int32Array(strings * (topFret + 1));
  for (let s = 0; s < strings; s++) {
    const open = openStringNote(config, s);
    for (let f = 0; f <= topFret; f++) notes[s * (topFret + 1) + f] = open + f;
  }
  return { topFret, notes };
}

/** The grid of a fretboard up to `topFret` (a non-negative integer), from the cache when it holds it. */
export function fretGrid(config: FretboardConfig, topFret: number): FretGrid {
  if (topFret > GRID_CACHED_FRETS) return buildGrid(config, topFret);
  const key = `${config.tuning.strings.join(",")}|${config.capo}|${topFret}`;
  const cached = grids.get(key);
  if (cached !== undefined) {
    // Most recently used last.
    grids.delete(key);
    grids.set(key, cached);
    return cached;
  }
  const grid = buildGrid(config, topFret);
  grids.set(key, grid);
  if (grids.size > GRID_CACHE_SIZE) grids.delete(grids.keys().next().value as string);
  return grid;
}
