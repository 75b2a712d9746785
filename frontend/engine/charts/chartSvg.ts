// A chart of several chords as one SVG document: a header naming the tuning,
// the capo and the key, then the chords' diagrams in a row of up to
// CHART_COLUMNS (more make a grid, filled row by row), each with its symbol
// above it and, when a key is known, its Roman numeral under it.

import { chartPalette, type ChartTheme } from "./chartThemes.ts";
import type { ChordDiagram } from "./chordDiagram.ts";
import { DIAGRAM_HEIGHT, DIAGRAM_WIDTH, drawDiagram } from "./diagramDrawing.ts";
import { escapeXml, num, svgDocument } from "./svgText.ts";

/** Diagrams in one row of a chart. */
export const CHART_COLUMNS = 4;

const HEADER_HEIGHT = 52;
const MIN_COLUMNS = 2;

/** One chord of a chart. */
export interface ChartChord {
  symbol: string;
  diagram: ChordDiagram;
  /** Its Roman numeral in the key; "" or absent for none. */
  numeral?: string;
}

export interface ChartOptions {
  /** The header's first line. */
  title: string;
  tuningName: string;
  capo: number;
  /** The key, as "C major"; null or absent when there is none. */
  key?: string | null;
  theme?: ChartTheme;
}

/** The header's second line: "Standard (E A D G B E) · Capo 3 · Key: C major". */
export function chartDetails(options: Pick<ChartOptions, "tuningName" | "capo" | "key">): string {
  const parts = [options.tuningName];
  if (options.capo > 0) parts.push(`Capo ${options.capo}`);
  if (options.key) parts.push(`Key: ${options.key}`);
  return parts.join(" · ");
}

/** The chords' chart as an SVG document. */
export function chartSvg(chords: readonly ChartChord[], options: ChartOptions): string {
  const palette = chartPalette(options.theme);
  const columns = Math.max(MIN_COLUMNS, Math.min(CHART_COLUMNS, chords.length));
  const rows = Math.max(1, Math.ceil(chords.length / CHART_COLUMNS));
  const width = columns * DIAGRAM_WIDTH;
  const height = HEADER_HEIGHT + rows * DIAGRAM_HEIGHT;
  // A row shorter than the widest is centred.
  const rowStart = (row: number) => {
    const inRow = Math.min(CHART_COLUMNS, chords.length - row * CHART_COLUMNS);
    return (width - inRow * DIAGRAM_WIDTH) / 2;
  };
  const centre = num(width / 2);
  const header = [
    `<text x="${centre}" y="24" text-anchor="middle" font-size="16" font-weight="600" fill="${palette.ink}">${escapeXml(options.title)}</text>`,
    `<text x="${centre}" y="42" text-anchor="middle" font-size="11" fill="${palette.faint}">${escapeXml(chartDetails(options))}</text>`,
  ];
  const cells = chords.map((chord, i) => {
    const row = Math.floor(i / CHART_COLUMNS);
    const x = rowStart(row) + (i % CHART_COLUMNS) * DIAGRAM_WIDTH;
    const y = HEADER_HEIGHT + row * DIAGRAM_HEIGHT;
    return drawDiagram(chord.diagram, { title: chord.symbol, footer: chord.numeral ?? "" }, palette, x, y);
  });
  return svgDocument({ width, height, title: options.title, palette, body: [...header, ...cells].join("\n") });
}
