import { memo } from "react";
import { PointerButton } from "./PointerButton.tsx";

export interface VoicingCyclerProps {
  count: number;
  index: number;
  hintDismissed: boolean;
  onPrev(): void;
  onNext(): void;
  onDismissHint(): void;
}

/** Steps through the voicings of the shown chord ("‹ 2/8 ›"), with a hint until dismissed; nothing for one voicing. */
export const VoicingCycler = memo(function VoicingCycler(p: VoicingCyclerProps) {
  if (p.count <= 1) return null;
  return (
    <div className="voicing-cycler">
      <span className="voicing-cycler-label">voicings</span>
      <PointerButton
        className="voicing-cycler-arrow"
        label="Previous voicing"
        title="Previous voicing"
        onPress={p.onPrev}
      >
        ‹
      </PointerButton>
      <span className="voicing-cycler-count">
        {p.index + 1}/{p.count}
      </span>
      <PointerButton className="voicing-cycler-arrow" label="Next voicing" title="Next voicing" onPress={p.onNext}>
        ›
      </PointerButton>
      {!p.hintDismissed && (
        <PointerButton className="voicing-cycler-hint" label="Dismiss hint" onPress={p.onDismissHint}>
          {p.count} shapes for this chord — try ‹ ›
        </PointerButton>
      )}
    </div>
  );
});
