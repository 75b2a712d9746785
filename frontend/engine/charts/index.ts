// Charts: chords written down for other people and other programs. A chord
// diagram as data (the frets shown, each string muted, open or fretted with
// its finger and note name, the barre, the capo), drawn as a standalone SVG
// document of one chord or a chart of several, and chords as a ChordPro
// document that songbook programs read.

export {
  chordDiagram,
  DIAGRAM_MIN_FRETS,
  type ChordDiagram,
  type ChordDiagramOptions,
  type DiagramBarre,
  type DiagramString,
} from "./chordDiagram.ts";
export { diagramSvg, type DiagramSvgOptions } from "./diagramSvg.ts";
export { chartSvg, CHART_COLUMNS, type ChartChord, type ChartOptions } from "./chartSvg.ts";
export { chordPro, chordProName, type ChordProChord, type ChordProOptions } from "./chordPro.ts";
export { CHART_PALETTES, type ChartTheme } from "./chartThemes.ts";
