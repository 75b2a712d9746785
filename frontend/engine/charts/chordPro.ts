// Chords as a ChordPro document, the plain-text format songbook programs
// read:
//
//   {title: C G Am F}
//   {key: C}                        when a key is known ("Am" for A minor)
//   {capo: 3}                       when there is a capo
//   {comment: Tuning: Drop D (D A D G B E)}   for any tuning but the standard one
//   {define: C base-fret 1 frets x 3 2 0 1 0}   one per distinct chord
//   [C] [G] [Am] [F]
//
// A define lists the strings lowest first whichever hand plays them: muted
// as x, open as 0, fretted relative to the diagram's window, whose first fret
// is the base fret (x 5 7 7 7 5 is base-fret 5 frets x 1 3 3 3 1). Fingers are
// not written: the older readers still in use (Debian's chordii) refuse a
// define with them, and every reader takes one without.
//
// A chord name cannot hold what ChordPro reserves: blanks separate a define's
// arguments, brackets and braces open chords and directives, quotes quote
// arguments and a colon ends a directive's name. Blanks, quotes and colons are
// left out and brackets and braces become parentheses, so C7 (no R) is
// written C7(noR). Two different shapes that come out with the same name are
// told apart by a suffix: the second C is C_2.

import type { Tuning } from "../fretboard/index.ts";
import type { ChordDiagram } from "./chordDiagram.ts";

/** One chord of a ChordPro document. */
export interface ChordProChord {
  symbol: string;
  diagram: ChordDiagram;
}

export interface ChordProOptions {
  title: string;
  /** The key; null or absent when none is known. */
  key?: { tonicName: string; mode: "major" | "minor" } | null;
  capo?: number;
  tuning?: Tuning | null;
}

/** The name of a chord without a symbol. */
const UNNAMED_CHORD = "Chord";

/** The preset whose tuning goes without saying. */
const STANDARD_TUNING_ID = "standard";

/** A chord symbol written so that every ChordPro reader takes it as one name. */
export function chordProName(symbol: string): string {
  const name = symbol
    .replace(/[\s"':]/g, "")
    .replace(/[[{]/g, "(")
    .replace(/[\]}]/g, ")");
  return name === "" ? UNNAMED_CHORD : name;
}

/** A directive's argument on one line, without the braces that would end it early. */
function directiveText(text: string): string {
  return text
    .replace(/[\r\n]+/g, " ")
    .replace(/[{}]/g, "")
    .trim();
}

/** The positions after "frets": the strings lowest first, relative to the window. */
export function definePositions(diagram: ChordDiagram): string {
  const strings = [...diagram.strings].sort((a, b) => a.string - b.string);
  return strings
    .map((s) => {
      if (s.state === "muted" || s.fret === null) return "x";
      if (s.state === "open") return "0";
      return String(s.fret - diagram.firstFret + 1);
    })
    .join(" ");
}

/** The define line of a chord under a name. */
function defineLine(name: string, diagram: ChordDiagram): string {
  return `{define: ${name} base-fret ${diagram.firstFret} frets ${definePositions(diagram)}}`;
}

/** Each chord's name in the document, and the define lines of the distinct ones, in order. */
function nameChords(chords: readonly ChordProChord[]): { names: string[]; defines: string[] } {
  const defined = new Map<string, string>();
  const names: string[] = [];
  const defines: string[] = [];
  for (const chord of chords) {
    const base = chordProName(chord.symbol);
    const positions = `${chord.diagram.firstFret} ${definePositions(chord.diagram)}`;
    let name = base;
    for (let n = 2; defined.has(name) && defined.get(name) !== positions; n++) name = `${base}_${n}`;
    if (!defined.has(name)) {
      defined.set(name, positions);
      defines.push(defineLine(name, chord.diagram));
    }
    names.push(name);
  }
  return { names, defines };
}

/** The chords as a ChordPro document (see the top of this file). */
export function chordPro(chords: readonly ChordProChord[], options: ChordProOptions): string {
  const lines = [`{title: ${directiveText(options.title)}}`];
  if (options.key) lines.push(`{key: ${options.key.tonicName}${options.key.mode === "minor" ? "m" : ""}}`);
  const capo = options.capo ?? 0;
  if (capo > 0) lines.push(`{capo: ${capo}}`);
  const tuning = options.tuning;
  if (tuning && tuning.id !== STANDARD_TUNING_ID) lines.push(`{comment: Tuning: ${directiveText(tuning.name)}}`);
  const { names, defines } = nameChords(chords);
  lines.push(...defines);
  if (names.length > 0) lines.push(names.map((name) => `[${name}]`).join(" "));
  return lines.join("\n") + "\n";
}
