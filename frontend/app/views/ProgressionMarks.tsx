import { memo } from "react";
import { PointerButton } from "./PointerButton.tsx";

/** The key the recall are in ("in G major"); nothing without a key. */
export const RecallKey = memo(function RecallKey({ label }: { label: string }) {
  if (label === "") return null;
  return <span className="recall-key">{label}</span>;
});

/** A chip's Roman numeral, drawn under it; nothing without one. */
export const ChipNumeral = memo(function ChipNumeral({ numeral }: { numeral: string }) {
  if (numeral === "") return null;
  return (
    <span className="recall-numeral" aria-hidden="true">
      {numeral}
    </span>
  );
});

/** The "Smooth" toggle: chips recall, and the clip exports, voicings that move little. */
export function SmoothToggle({ on, onToggle }: { on: boolean; onToggle(): void }) {
  return (
    <PointerButton
      className={"recall-smooth" + (on ? " is-on" : "")}
      pressed={on}
      title="Voice-lead the recent chords: each chip recalls, and the clip exports, a voicing close to its neighbours"
      onPress={onToggle}
    >
      Smooth
    </PointerButton>
  );
}
