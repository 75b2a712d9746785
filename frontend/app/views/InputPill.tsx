// The status bar's input pill: where the notes come from. "MIDI", drawn live
// under a live host; "Audio in" with a level meter while the stand-alone app
// hears its audio input.

import "./InputPill.css";
import { memo } from "react";

export interface InputPillProps {
  liveHost: boolean;
  /** The app can listen to an audio input: the pill keeps the width of "Audio in" either way. */
  audioAvailable: boolean;
  hearing: boolean;
  /** The input's peak, 1 = full scale; drawn clamped to 0..1. */
  level: number;
}

/** A level as the meter draws it: 0 to 1, anything else clamped (not a number reads as 0). */
export function meterLevel(level: number): number {
  return level > 1 ? 1 : level > 0 ? level : 0;
}

/**
 * The pill of the normal layout's context. The meter is one fixed-size bar
 * scaled along its length, so a new level repaints it without moving
 * anything around it.
 */
export const InputPill = memo(function InputPill({ liveHost, audioAvailable, hearing, level }: InputPillProps) {
  const sized = audioAvailable ? " has-audio-input" : "";
  if (!hearing) {
    return (
      <span
        className={"sb-midi" + (liveHost ? " is-live" : "") + sized}
        title={liveHost ? "Live MIDI input" : "No MIDI host"}
      >
        <span className="sb-midi-dot" />
        MIDI
      </span>
    );
  }
  const shown = meterLevel(level);
  return (
    <span className={"sb-midi is-live is-audio" + sized} title="Listening to the audio input">
      <span
        className="sb-audio-meter"
        role="meter"
        aria-label="Input level"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={Math.round(shown * 100)}
      >
        <span className="sb-audio-meter-fill" style={{ transform: `scaleX(${shown})` }} />
      </span>
      Audio in
    </span>
  );
});
