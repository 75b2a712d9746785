import "./CapoSuggestions.css";
import type { CapoSuggestion } from "../../engine/index.ts";
import { PointerButton } from "./PointerButton.tsx";

export interface CapoSuggestionsProps {
  /** The symbols of the recall, oldest first. */
  symbols: readonly string[];
  open: boolean;
  /** The ranked capos, best first (read only while open). */
  suggestions: readonly CapoSuggestion[];
  currentCapo: number;
  onToggle(): void;
  onChoose(suggestion: CapoSuggestion): void;
}

/**
 * The offer as guitarists write it: "Capo 5 — play G Em C D", each chord by
 * its name under the capo (its shape where it has no name); no capo reads
 * "No capo — play …".
 */
export function capoSuggestionTitle(suggestion: CapoSuggestion): string {
  const capo = suggestion.capo === 0 ? "No capo" : `Capo ${suggestion.capo}`;
  const chords = suggestion.chords.map((chord) => chord.capoName ?? shapeText(chord.shape));
  return `${capo} — play ${chords.join(" ")}`;
}

/** "4 of 4 open". */
export function capoOpenCount(suggestion: CapoSuggestion): string {
  return `${suggestion.openCount} of ${suggestion.chords.length} open`;
}

/** A shape as guitarists write it: x32010, or with dashes once a fret has two digits (x-10-12-12-12-10). */
export function shapeText(shape: readonly (number | "x")[] | null): string {
  if (!shape) return "—";
  const entries = shape.map(String);
  return entries.some((entry) => entry.length > 1) ? entries.join("-") : entries.join("");
}

/** The recall's "Capo?" control and the list of the best capos for its chords. */
export function CapoSuggestions(p: CapoSuggestionsProps) {
  return (
    <span className="capo-suggest">
      <PointerButton
        className={"capo-toggle" + (p.open ? " is-open" : "")}
        title="Which capo makes these chords easiest to play?"
        expanded={p.open}
        onPress={p.onToggle}
      >
        Capo?
      </PointerButton>
      {p.open && (
        <div className="capo-list" role="listbox" aria-label="Capo suggestions">
          {p.suggestions.map((suggestion) => (
            <PointerButton
              key={suggestion.capo}
              role="option"
              selected={suggestion.capo === p.currentCapo}
              className={"capo-option" + (suggestion.capo === p.currentCapo ? " is-current" : "")}
              label={`${capoSuggestionTitle(suggestion)}, ${capoOpenCount(suggestion)}`}
              onPress={() => p.onChoose(suggestion)}
            >
              <span className="capo-option-head">
                <span className="capo-option-title">{capoSuggestionTitle(suggestion)}</span>{" "}
                <span className="capo-option-count">{capoOpenCount(suggestion)}</span>
              </span>
              <span className="capo-option-shapes">
                {suggestion.chords.map((chord, i) => (
                  <span key={i} className={"capo-shape" + (chord.open ? " is-open" : "")}>
                    <span className="capo-shape-symbol">{p.symbols[i]}</span>{" "}
                    {chord.shapeName !== null && (
                      <>
                        <span className="capo-shape-name">→ {chord.shapeName}</span>{" "}
                      </>
                    )}
                    <span className="capo-shape-frets">{shapeText(chord.shape)}</span>
                  </span>
                ))}
              </span>
            </PointerButton>
          ))}
        </div>
      )}
    </span>
  );
}
