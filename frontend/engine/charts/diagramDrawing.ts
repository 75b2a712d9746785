// One chord diagram drawn in SVG, in a cell of DIAGRAM_WIDTH x DIAGRAM_HEIGHT
// pixels (40 x 50 mm at 96 dpi), top to bottom:
//
//   the title (the chord symbol)
//   a mark above each string: a ring for an open string, a cross for a muted one
//   the grid: strings down, frets across; a thick nut when the window starts
//   at the nut, else the window's first fret as "5fr" beside its first row
//   (on the side of the lowest string's mirror image for a left-handed player)
//   dots with their finger numbers; the barre as one long dot with its finger
//   the note names under the strings, the lowest note in the bass colour
//   a footer line (the capo, or in a chart the chord's Roman numeral)
//
// Texts are SVG text, so they can be searched and copied.

import type { ChartPalette } from "./chartThemes.ts";
import type { ChordDiagram, DiagramString } from "./chordDiagram.ts";
import { escapeXml, num } from "./svgText.ts";

/** A diagram's cell: 40 x 50 mm at 96 dpi. */
export const DIAGRAM_WIDTH = 151;
export const DIAGRAM_HEIGHT = 189;

const TITLE_Y = 26;
const TITLE_SIZE = 19;
const MARK_Y = 42;
const GRID_TOP = 52;
const GRID_HEIGHT = 92;
const GRID_MAX_WIDTH = 100;
const STRING_MAX_GAP = 20;
const NOTE_Y = GRID_TOP + GRID_HEIGHT + 16;
const NOTE_SIZE = 10;
const FOOTER_Y = 181;
const FOOTER_SIZE = 11;
const LABEL_SIZE = 11;
const NUT_HEIGHT = 4;

/** The texts around a diagram. */
export interface DiagramLabels {
  title: string;
  /** The line under the note names; "" for none. */
  footer: string;
}

/** Where things go in a cell whose top left corner is at (x, y). */
interface Grid {
  diagram: ChordDiagram;
  palette: ChartPalette;
  x: number;
  y: number;
  left: number;
  gap: number;
  fretGap: number;
  radius: number;
}

function gridOf(diagram: ChordDiagram, palette: ChartPalette, x: number, y: number): Grid {
  const n = diagram.strings.length;
  const width = n > 1 ? Math.min(GRID_MAX_WIDTH, STRING_MAX_GAP * (n - 1)) : 0;
  const gap = n > 1 ? width / (n - 1) : 0;
  const fretGap = GRID_HEIGHT / diagram.fretCount;
  const radius = Math.min(gap > 0 ? gap : STRING_MAX_GAP, fretGap) * 0.38;
  return { diagram, palette, x, y, left: x + (DIAGRAM_WIDTH - width) / 2, gap, fretGap, radius };
}

const columnX = (g: Grid, column: number) => g.left + column * g.gap;
const rowY = (g: Grid, fret: number) => g.y + GRID_TOP + (fret - g.diagram.firstFret + 0.5) * g.fretGap;

/** How a text is set: centred unless told, regular unless bold. */
interface TextStyle {
  size: number;
  fill: string;
  anchor?: "start" | "middle" | "end";
  bold?: boolean;
}

function text(x: number, y: number, style: TextStyle, content: string): string {
  const weight = style.bold === true ? ' font-weight="600"' : "";
  const place = `x="${num(x)}" y="${num(y)}" text-anchor="${style.anchor ?? "middle"}"`;
  return `<text ${place} font-size="${num(style.size)}" fill="${style.fill}"${weight}>${escapeXml(content)}</text>`;
}

/** The strings, the frets, and the nut or the window's fret label. */
function drawGrid(g: Grid): string[] {
  const { diagram, palette } = g;
  const top = g.y + GRID_TOP;
  const right = columnX(g, diagram.strings.length - 1);
  const parts: string[] = [];
  for (let i = 0; i <= diagram.fretCount; i++) {
    const y = num(top + i * g.fretGap);
    parts.push(`<line x1="${num(g.left)}" y1="${y}" x2="${num(right)}" y2="${y}" stroke="${palette.lines}"/>`);
  }
  diagram.strings.forEach((_, column) => {
    const x = num(columnX(g, column));
    parts.push(`<line x1="${x}" y1="${num(top)}" x2="${x}" y2="${num(top + GRID_HEIGHT)}" stroke="${palette.lines}"/>`);
  });
  if (diagram.positionLabel === "") {
    const width = num(right - g.left + 2);
    parts.push(
      `<rect x="${num(g.left - 1)}" y="${num(top - NUT_HEIGHT)}" width="${width}" height="${NUT_HEIGHT}" fill="${palette.ink}"/>`,
    );
  } else {
    const x = diagram.leftHanded ? right + 7 : g.left - 7;
    const anchor = diagram.leftHanded ? "start" : "end";
    const y = rowY(g, diagram.firstFret) + LABEL_SIZE * 0.36;
    parts.push(text(x, y, { size: LABEL_SIZE, fill: palette.faint, anchor }, diagram.positionLabel));
  }
  return parts;
}

/** The ring of an open string or the cross of a muted one, above the nut. */
function drawMark(g: Grid, s: DiagramString, column: number): string {
  const x = columnX(g, column);
  const y = g.y + MARK_Y;
  const stroke = `stroke="${g.palette.faint}" stroke-width="1.5"`;
  if (s.state === "open") return `<circle cx="${num(x)}" cy="${num(y)}" r="4" fill="none" ${stroke}/>`;
  const d = 3.5;
  const a = `M${num(x - d)} ${num(y - d)}L${num(x + d)} ${num(y + d)}`;
  const b = `M${num(x - d)} ${num(y + d)}L${num(x + d)} ${num(y - d)}`;
  return `<path d="${a}${b}" fill="none" ${stroke} stroke-linecap="round"/>`;
}

/** A finger's number, centred on its dot. */
function fingerText(g: Grid, x: number, y: number, finger: number | null): string {
  if (finger === null) return "";
  return text(x, y + g.radius * 0.5, { size: g.radius * 1.4, fill: g.palette.paper, bold: true }, String(finger));
}

/** The barre: one long dot from its first to its last string, with its finger in the middle. */
function drawBarre(g: Grid): string[] {
  const { barre, strings } = g.diagram;
  if (barre === null) return [];
  const columns = strings.flatMap((s, column) => (s.string === barre.first || s.string === barre.last ? [column] : []));
  const from = columnX(g, Math.min(...columns));
  const to = columnX(g, Math.max(...columns));
  const y = rowY(g, barre.fret);
  const r = g.radius;
  const finger = strings.find((s) => s.string === barre.first)?.finger ?? null;
  return [
    `<rect x="${num(from - r)}" y="${num(y - r)}" width="${num(to - from + 2 * r)}" height="${num(2 * r)}" rx="${num(r)}" fill="${g.palette.ink}"/>`,
    fingerText(g, (from + to) / 2, y, finger),
  ];
}

/** Dots of the fretted strings the barre does not already cover. */
function drawDots(g: Grid): string[] {
  const { barre } = g.diagram;
  const parts: string[] = [];
  g.diagram.strings.forEach((s, column) => {
    if (s.state !== "fretted" || s.fret === null) return;
    const underBarre = barre !== null && s.fret === barre.fret && s.string >= barre.first && s.string <= barre.last;
    if (underBarre) return;
    const x = columnX(g, column);
    const y = rowY(g, s.fret);
    parts.push(`<circle cx="${num(x)}" cy="${num(y)}" r="${num(g.radius)}" fill="${g.palette.ink}"/>`);
    parts.push(fingerText(g, x, y, s.finger));
  });
  return parts;
}

/** The note names under the strings; the lowest note in the bass colour. */
function drawNoteNames(g: Grid): string[] {
  return g.diagram.strings.map((s, column) => {
    if (s.note === "") return "";
    const style = { size: NOTE_SIZE, fill: s.isBass ? g.palette.bass : g.palette.lines, bold: s.isBass };
    return text(columnX(g, column), g.y + NOTE_Y, style, s.note);
  });
}

/** The diagram in its cell, whose top left corner is at (x, y). */
export function drawDiagram(diagram: ChordDiagram, labels: DiagramLabels, palette: ChartPalette, x = 0, y = 0): string {
  const g = gridOf(diagram, palette, x, y);
  const centre = x + DIAGRAM_WIDTH / 2;
  const parts = [
    text(centre, y + TITLE_Y, { size: TITLE_SIZE, fill: palette.ink, bold: true }, labels.title),
    ...diagram.strings.map((s, column) => (s.state === "fretted" ? "" : drawMark(g, s, column))),
    ...drawGrid(g),
    ...drawBarre(g),
    ...drawDots(g),
    ...drawNoteNames(g),
    labels.footer === "" ? "" : text(centre, y + FOOTER_Y, { size: FOOTER_SIZE, fill: palette.faint }, labels.footer),
  ];
  return parts.filter((part) => part !== "").join("\n");
}
