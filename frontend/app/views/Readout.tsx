import "./Readout.css";
import { altTitle, aliasText, chipLabel, fitAlternatives, readoutChips, type AnalysisView } from "./readoutText.ts";

export function Readout({ analysis }: { analysis: AnalysisView | null | undefined }) {
  const first = analysis?.matches[0];
  if (!analysis || !first) return <div className="readout-row" aria-live="polite" />;
  const chips = readoutChips(first);
  const alternatives = analysis.matches.slice(1);
  const shown = fitAlternatives(chips, alternatives);
  const left = alternatives.slice(shown);
  return (
    <div className="readout-row" aria-live="polite">
      {chips.map((chip) => (
        <span
          key={chip.kind}
          className={
            "chip" +
            (chip.kind === "slash"
              ? " is-slash"
              : chip.kind === "missing"
                ? " is-missing"
                : chip.kind === "extra"
                  ? " is-extra"
                  : "")
          }
        >
          {chipLabel(chip.text)}
        </span>
      ))}
      {alternatives.length > 0 && (
        <ul className="alt-list">
          {alternatives.slice(0, shown).map((alt, i) => {
            const aliases = aliasText(alt);
            return (
              <li key={i} className="alt-item" title={altTitle(alt)}>
                <span className="alt-symbol">{alt.symbol}</span>
                {aliases && <span className="alt-aliases">{aliases}</span>}
              </li>
            );
          })}
          {left.length > 0 && (
            <li className="alt-item alt-more" title={left.map((alt) => alt.symbol).join(", ")}>
              +{left.length} more
            </li>
          )}
        </ul>
      )}
    </div>
  );
}
