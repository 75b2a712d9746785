// One chord diagram as a standalone SVG document of 40 x 50 mm.

import { chartPalette, type ChartTheme } from "./chartThemes.ts";
import type { ChordDiagram } from "./chordDiagram.ts";
import { DIAGRAM_HEIGHT, DIAGRAM_WIDTH, drawDiagram } from "./diagramDrawing.ts";
import { svgDocument } from "./svgText.ts";

export interface DiagramSvgOptions {
  /** Written above the diagram (the chord symbol); "" for none. */
  title?: string;
  theme?: ChartTheme;
}

/** "Capo 3" under a diagram played with a capo; nothing without one. */
export function capoText(capo: number): string {
  return capo > 0 ? `Capo ${capo}` : "";
}

/** The diagram as an SVG document, with the capo under it when there is one. */
export function diagramSvg(diagram: ChordDiagram, options: DiagramSvgOptions = {}): string {
  const title = options.title ?? "";
  const palette = chartPalette(options.theme);
  return svgDocument({
    width: DIAGRAM_WIDTH,
    height: DIAGRAM_HEIGHT,
    title: title === "" ? "Chord diagram" : title,
    palette,
    body: drawDiagram(diagram, { title, footer: capoText(diagram.capo) }, palette),
  });
}
