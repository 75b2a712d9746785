import { memo } from "react";
import { chipLabel } from "./readoutText.ts";

/** The pitch classes the shown voicing leaves out, as a readout chip; nothing when none. */
export const OmitsChip = memo(function OmitsChip({ names }: { names: readonly string[] }) {
  if (names.length === 0) return null;
  const text = `omits ${names.join(", ")}`;
  return (
    <span className="chip is-omits" title={`This voicing leaves out ${names.join(", ")}`}>
      {chipLabel(text)}
    </span>
  );
});
