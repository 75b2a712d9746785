// The chord charts of what the page shows: the chord on the board as one
// diagram, and the recall as a chart of its chips' chords with their key and
// numerals. Each comes as an SVG picture and as ChordPro, with the label its
// files are named after (the chord's or the recall's MIDI label). A chart
// follows the left-handed setting; the page has one look, ink on paper, so
// its charts do too.

import {
  chartSvg,
  chordDiagram,
  chordPro,
  keyTonicName,
  diagramSvg,
  type ChartChord,
  type ChartTheme,
} from "../../../engine/index.ts";
import type { AppSnapshot } from "../types.ts";

/** A chart in both of its written forms. */
export interface ChartDocument {
  svg: string;
  chordPro: string;
  /** What its files are named after. */
  label: string;
}

const THEME: ChartTheme = "light";

/** The title of the chord chart: its symbol, or its label when it has none. */
const titleOf = (symbol: string, label: string) => (symbol.trim() === "" ? label : symbol);

/** The chord on the board as one diagram; null when the board is empty. */
export function boardChart(s: AppSnapshot): ChartDocument | null {
  if (s.shownNotes.length === 0) return null;
  const diagram = chordDiagram(s.shownShape, s.tuning, s.capo, { leftHanded: s.settings.leftHanded === true });
  const title = titleOf(s.topSymbol, s.chordLabel);
  return {
    svg: diagramSvg(diagram, { title, theme: THEME }),
    chordPro: chordPro([{ symbol: s.topSymbol, diagram }], { title, capo: s.capo, tuning: s.tuning }),
    label: s.chordLabel,
  };
}

/**
 * The recall as a chart: the chords the chips recall, in their order, each
 * with its numeral when a key is known. A chord whose shape is for another
 * number of strings than the tuning's is left out, as a click on its chip
 * leaves the board alone. Null when no chord is left.
 */
export function recallChart(s: AppSnapshot): ChartDocument | null {
  const { chipEntries, numerals, key, estimated } = s.progression;
  const leftHanded = s.settings.leftHanded === true;
  const chords: ChartChord[] = [];
  chipEntries.forEach((entry, i) => {
    if (entry.shape.length !== s.tuning.strings.length) return;
    const diagram = chordDiagram(entry.shape, s.tuning, s.capo, { leftHanded });
    chords.push({ symbol: entry.symbol, diagram, numeral: numerals[i] ?? "" });
  });
  if (chords.length === 0) return null;
  const title = chords.map((c) => c.symbol).join(" ");
  // Named as the strip's label names it: an estimated key by its own tonic name, a chosen one as its signature writes it.
  const chartKey =
    key === null ? null : { tonicName: key === estimated ? estimated.tonicName : keyTonicName(key), mode: key.mode };
  const keyName = chartKey === null ? null : `${chartKey.tonicName} ${chartKey.mode}`;
  return {
    svg: chartSvg(chords, { title, tuningName: s.tuningName, capo: s.capo, key: keyName, theme: THEME }),
    chordPro: chordPro(chords, { title, key: chartKey, capo: s.capo, tuning: s.tuning }),
    label: s.recallLabel,
  };
}
