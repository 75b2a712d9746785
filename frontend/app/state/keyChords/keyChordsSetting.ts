// Whether the "Key chords" palette is open. It lives in the settings record
// beside "Smooth" and, like it, is written only while on: absent means
// closed, so a page that never opened the palette stores exactly the
// settings it stored before the palette existed.

import type { Settings } from "../types.ts";

/** The settings with the palette open for `true`; any other value closes it. */
export function withKeyChordsOpen(settings: Settings, value: unknown): Settings {
  const { keyChordsOpen: _previous, ...rest } = settings;
  return value === true ? { ...rest, keyChordsOpen: true } : rest;
}

/** Whether the palette is open. */
export function isKeyChordsOpen(settings: Settings): boolean {
  return settings.keyChordsOpen === true;
}
