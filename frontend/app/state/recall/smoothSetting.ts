// The "Smooth" setting of the recall. It lives in the settings
// record beside `flipStrings` but is written only while it is on: absent means
// off, so with "Smooth" off the stored settings are the two-field record the
// page has always written.

import type { Settings } from "../types.ts";

/** The settings with "Smooth" set from `value`: on only for `true`, any other value turns it off. */
export function withSmoothVoicings(settings: Settings, value: unknown): Settings {
  const { smoothVoicings: _previous, ...rest } = settings;
  return value === true ? { ...rest, smoothVoicings: true } : rest;
}

/** Whether the recall voice-leads its chords. */
export function isSmooth(settings: Settings): boolean {
  return settings.smoothVoicings === true;
}
