import "./RecallStrip.css";
import type { ReactNode } from "react";
import { PointerButton } from "./PointerButton.tsx";
import { ChipNumeral } from "./ProgressionMarks.tsx";

export interface RecallStripProps<E extends { symbol: string }> {
  recall: readonly E[];
  onRecall(entry: E): void;
  /** One per chip: its Roman numeral, or "" for none. */
  numerals?: readonly string[];
  /** One per chip: drawn with the mark of a chip that "Smooth" moved. */
  moved?: readonly boolean[];
  /** Controls that act on the whole recall, after the chips. */
  children?: ReactNode;
  /** Controls shown at the end of the row whether or not it holds chips. */
  tools?: ReactNode;
}

/** The recall, oldest on the left; a click puts one back on the board. */
export function RecallStrip<E extends { symbol: string }>({
  recall,
  onRecall,
  numerals,
  moved,
  children,
  tools,
}: RecallStripProps<E>) {
  return (
    <div className="recall-strip" role="group" aria-label="Recent chords">
      {recall.length === 0 ? (
        <span className="recall-empty">recent chords appear here</span>
      ) : (
        recall.map((entry, i) => (
          <span className="recall-slot" key={i}>
            <PointerButton
              className={"recall-chip" + (moved?.[i] ? " is-moved" : "")}
              label={`Recall ${entry.symbol}`}
              title={`Put ${entry.symbol} back on the board`}
              onPress={() => onRecall(entry)}
            >
              {entry.symbol}
            </PointerButton>
            <ChipNumeral numeral={numerals?.[i] ?? ""} />
          </span>
        ))
      )}
      {recall.length > 0 && children}
      {tools}
    </div>
  );
}
