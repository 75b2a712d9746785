// Why the stand-alone app stopped listening to its audio input, or cannot
// start, in the native side's own words; the app goes on with MIDI.

import "./FileNotice.css";
import "./AudioNotice.css";
import { useState } from "react";
import { PointerButton } from "./PointerButton.tsx";

export interface AudioNoticeProps {
  /** The native side's sentence; empty when there is nothing to say. */
  notice: string;
}

/**
 * The notice in the look of the failed-write notice, until it is dismissed.
 * A different sentence shows again, and so does the same one once the
 * native side has cleared it in between.
 */
export function AudioNotice({ notice }: AudioNoticeProps) {
  const [dismissed, setDismissed] = useState<string | null>(null);
  // Adjusted while rendering, as React advises for state that follows props.
  if (notice === "" && dismissed !== null) setDismissed(null);
  if (notice === "" || notice === dismissed) return null;
  return (
    <div className="file-notice audio-notice" role="alert">
      <span className="audio-notice-text">{notice}</span>
      <PointerButton
        className="audio-notice-close"
        label="Dismiss notice"
        title="Dismiss"
        onPress={() => setDismissed(notice)}
      >
        ×
      </PointerButton>
    </div>
  );
}
