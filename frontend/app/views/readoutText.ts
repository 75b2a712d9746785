// Texts and layout arithmetic of the status bar's chord box and the readout row.
import { pitchClassName } from "../../engine/index.ts";

/** The fields of a chord match that the status bar and readout show. */
export interface MatchView {
  symbol: string;
  fullName: string;
  rootName: string;
  bassName?: string | null;
  isSlash: boolean;
  exact: boolean;
  confidence: number;
  missing: readonly string[];
  extra: readonly string[];
  aliases?: readonly string[];
}

export interface AnalysisView {
  pitchClasses: readonly number[];
  matches: readonly MatchView[];
}

/** Confidence as a whole percentage, halves rounded upwards. */
export function percent(confidence: number): number {
  return Math.floor(confidence * 100 + 0.5 + 1e-9);
}

export interface ChordBoxText {
  symbol: string;
  name: string;
  empty: boolean;
}

export function chordBoxText(analysis: AnalysisView | null | undefined): ChordBoxText {
  const first = analysis?.matches[0];
  if (first) {
    const name = first.isSlash ? `${first.fullName} · ${first.rootName} over ${first.bassName ?? ""}` : first.fullName;
    return { symbol: first.symbol, name, empty: false };
  }
  if (analysis && analysis.pitchClasses.length > 0) {
    return {
      symbol: analysis.pitchClasses.map((pc) => pitchClassName(pc)).join(" "),
      name: "keep adding notes",
      empty: false,
    };
  }
  return { symbol: "—", name: "Click a fret or play MIDI", empty: true };
}

export type ChipKind = "slash" | "partial" | "missing" | "extra" | "also";

export interface Chip {
  kind: ChipKind;
  text: string;
}

/**
 * A chip as shown: its word in capitals, the chord symbols and note names
 * after it in their own case, since a capital M means major and "EB" is no
 * note ("also Ebm6/C" shows as "ALSO Ebm6/C").
 */
export function chipLabel(text: string): string {
  const space = text.indexOf(" ");
  return space < 0 ? text.toUpperCase() : text.slice(0, space).toUpperCase() + text.slice(space);
}

/** The detail chips of the first match, in display order (texts before `chipLabel`). */
export function readoutChips(first: MatchView): Chip[] {
  const chips: Chip[] = [];
  if (first.isSlash) chips.push({ kind: "slash", text: `bass ${first.bassName ?? ""}` });
  if (!first.exact) chips.push({ kind: "partial", text: "partial" });
  if (first.missing.length) chips.push({ kind: "missing", text: `missing ${first.missing.join(", ")}` });
  if (first.extra.length) chips.push({ kind: "extra", text: `added ${first.extra.join(", ")}` });
  if (first.aliases?.length) chips.push({ kind: "also", text: `also ${first.aliases.join(", ")}` });
  return chips;
}

/** The small-type alias text of an alternative, "" without aliases. */
export function aliasText(match: MatchView): string {
  return match.aliases?.length ? `= ${match.aliases.join(", ")}` : "";
}

export function altTitle(match: MatchView): string {
  const parts = [`confidence ${percent(match.confidence)}%`];
  if (match.missing.length) parts.push(`missing ${match.missing.join(", ")}`);
  if (match.extra.length) parts.push(`added ${match.extra.join(", ")}`);
  return parts.join(" · ");
}

const ROW_WIDTH = 840;
const MORE_RESERVE = 80;

export function chipWidth(text: string): number {
  return 30 + 7 * text.length;
}

export function altWidth(match: MatchView): number {
  return 34 + 11 * match.symbol.length + 7 * aliasText(match).length;
}

/** How many of the alternatives fit on the readout row after the chips. */
export function fitAlternatives(chips: readonly Chip[], alternatives: readonly MatchView[]): number {
  let budget = chips.reduce((sum, chip) => sum + chipWidth(chip.text), 0);
  let taken = 0;
  for (let i = 0; i < alternatives.length; i++) {
    const width = altWidth(alternatives[i]);
    const reserve = i === alternatives.length - 1 ? 0 : MORE_RESERVE;
    if (budget + width + reserve > ROW_WIDTH) break;
    budget += width;
    taken++;
  }
  return taken;
}
