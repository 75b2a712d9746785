import { memo } from "react";

/** How sure the naming is, as a bar and a percentage. */
export const ConfidenceMeter = memo(function ConfidenceMeter({ percent }: { percent: number }) {
  return (
    <span className="sb-conf" title={`confidence ${percent}%`}>
      <span
        className="sb-conf-bar"
        role="meter"
        aria-label="Confidence"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
      >
        <span className="sb-conf-fill" style={{ width: `${percent}%` }} />
      </span>
      <span className="sb-conf-value">{percent}%</span>
    </span>
  );
});
