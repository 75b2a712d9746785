// The pieces every chart document is written with: text made safe for XML,
// numbers written short, and the standalone SVG document around a drawing.

import { CHART_FONT, type ChartPalette } from "./chartThemes.ts";

const XML_ESCAPES: Readonly<Record<string, string>> = {
  "&": "&amp;",
  "<": "&lt;",
  ">": "&gt;",
  '"': "&quot;",
  "'": "&apos;",
};

/** Text for XML content or a double-quoted attribute; characters XML cannot hold at all are left out. */
export function escapeXml(text: string): string {
  return text
    .replace(/[^\t\n\r\u0020-\uD7FF\uE000-\uFFFD\u{10000}-\u{10FFFF}]/gu, "")
    .replace(/[&<>"']/g, (c) => XML_ESCAPES[c]);
}

/** A coordinate with at most two decimals and no trailing zeros: 25.5, 47.33, 12. */
export function num(value: number): string {
  return String(Math.round(value * 100) / 100);
}

/** What a standalone document holds. */
export interface SvgDocumentParts {
  width: number;
  height: number;
  /** The document's title, for readers and for search. */
  title: string;
  palette: ChartPalette;
  /** The drawing, in the document's user units (pixels at 96 dpi). */
  body: string;
}

/**
 * A standalone SVG document: its own size in pixels at 96 dpi with a
 * matching viewBox (so it scales), a paper-coloured background, the page's
 * font stack on every text, and nothing it would have to fetch.
 */
export function svgDocument({ width, height, title, palette, body }: SvgDocumentParts): string {
  const w = num(width);
  const h = num(height);
  return [
    '<?xml version="1.0" encoding="UTF-8"?>',
    `<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}" role="img">`,
    `<title>${escapeXml(title)}</title>`,
    `<rect width="${w}" height="${h}" fill="${palette.paper}"/>`,
    `<g font-family="${CHART_FONT}">`,
    body,
    "</g>",
    "</svg>",
    "",
  ].join("\n");
}
