// The native host's word that a file could not be written: the event
// "midiFileFailed" with {"action": "drag"} (the drag file of a chord, the
// recall or a chord diagram), {"action": "export"} (the MIDI file chosen in a
// save dialog) or {"action": "chart"} (the chord chart chosen in one).

import { listenToNativeEvent, type Unsubscribe } from "./nativeEvents.ts";

export type FileFailure = "drag" | "export" | "chart";

export type FileFailureHandler = (failure: FileFailure) => void;

/** The failure a payload names, or null for anything else. */
export function fileFailureFromPayload(payload: unknown): FileFailure | null {
  if (typeof payload !== "object" || payload === null) return null;
  const action = (payload as { action?: unknown }).action;
  return action === "drag" || action === "export" || action === "chart" ? action : null;
}

/**
 * Follows the native host's failed writes; resolves to the unsubscribe
 * operation (a no-op without native host or event channel).
 */
export async function subscribeFileFailures(handler: FileFailureHandler): Promise<Unsubscribe> {
  const listening = await listenToNativeEvent("midiFileFailed", (payload) => {
    const failure = fileFailureFromPayload(payload);
    if (failure !== null) handler(failure);
  });
  return listening?.unsubscribe ?? (() => {});
}
