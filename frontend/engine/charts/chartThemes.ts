// The colours and type of chord charts, from the page's own palette (ink on
// paper) and its interface font stack, with generic fallbacks so that a chart
// opened anywhere finds a font. Each theme names, in this order: the paper,
// the ink of the dots, symbols and the nut, the strings and frets, the faint
// marks (open and muted strings, the fret label, the header), and the colour
// of the lowest sounding note.

/** The two looks a chart comes in. */
export type ChartTheme = "light" | "dark";

export interface ChartPalette {
  paper: string;
  ink: string;
  lines: string;
  faint: string;
  bass: string;
}

export const CHART_PALETTES: Readonly<Record<ChartTheme, ChartPalette>> = {
  light: { paper: "#f3eee0", ink: "#1f1b16", lines: "#6b6253", faint: "#6b6253", bass: "#bc5a38" },
  dark: { paper: "#1f1b16", ink: "#ede6d6", lines: "#b3a98f", faint: "#b3a98f", bass: "#c08a3a" },
};

/** The page's interface font stack; quoted names in single quotes, to sit inside an XML attribute. */
export const CHART_FONT = "system-ui, -apple-system, 'Segoe UI', Roboto, 'Helvetica Neue', Arial, sans-serif";

/** The palette of a theme; anything but "dark" is light. */
export function chartPalette(theme: ChartTheme | undefined): ChartPalette {
  return theme === "dark" ? CHART_PALETTES.dark : CHART_PALETTES.light;
}
