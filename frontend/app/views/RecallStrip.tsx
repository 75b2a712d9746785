import type { ReactNode } from "react";
import { PointerButton } from "./PointerButton.tsx";

export interface RecallStripProps<E extends { symbol: string }> {
  recall: readonly E[];
  onRecall(entry: E): void;
  /** Controls that act on the whole strip, after the chips. */
  children?: ReactNode;
}

/** The recent chords, oldest on the left; a click puts one back on the board. */
export function RecallStrip<E extends { symbol: string }>({ recall, onRecall, children }: RecallStripProps<E>) {
  return (
    <div className="recall-strip" role="group" aria-label="Recent chords">
      {recall.length === 0 ? (
        <span className="recall-empty">recent chords appear here</span>
      ) : (
        recall.map((entry, i) => (
          <PointerButton
            key={i}
            className="recall-chip"
            label={`Recall ${entry.symbol}`}
            title={`Put ${entry.symbol} back on the board`}
            onPress={() => onRecall(entry)}
          >
            {entry.symbol}
          </PointerButton>
        ))
      )}
      {recall.length > 0 && children}
    </div>
  );
}
