// The stand-alone app's audio input, as the native side reports it: whether
// the app can listen at all ("available", false in the plug-in), its setting
// "Listen to audio input" ("listening"), whether the input is open and its
// chords are named ("hearing"), the input's peak since the last report
// ("level", 1 = full scale, louder inputs go above 1) and a sentence saying
// why listening stopped or cannot start ("notice", usually empty). The notes
// heard arrive as held notes, like MIDI notes.

import { callNative, invokeNative } from "./native.ts";
import { listenToNativeEvent, type Unsubscribe } from "./nativeEvents.ts";

export interface AudioInput {
  available: boolean;
  listening: boolean;
  hearing: boolean;
  level: number;
  notice: string;
}

export type AudioInputHandler = (input: AudioInput) => void;

/** What the page assumes until the native side says otherwise: no audio input. */
export const NO_AUDIO_INPUT: AudioInput = Object.freeze({
  available: false,
  listening: false,
  hearing: false,
  level: 0,
  notice: "",
});

/**
 * The audio input a payload reports, or null when the payload is not an
 * object with the five fields in their types (a level must be a finite
 * number from 0). Other members are left out of the record.
 */
export function audioInputFromPayload(payload: unknown): AudioInput | null {
  if (typeof payload !== "object" || payload === null) return null;
  const { available, listening, hearing, level, notice } = payload as Record<string, unknown>;
  if (typeof available !== "boolean" || typeof listening !== "boolean" || typeof hearing !== "boolean") return null;
  if (typeof level !== "number" || !Number.isFinite(level) || level < 0) return null;
  if (typeof notice !== "string") return null;
  return { available, listening, hearing, level, notice };
}

/** The audio input now ("getAudioInput"); null without native host, on failure or for a malformed answer. */
export async function loadAudioInput(): Promise<AudioInput | null> {
  const outcome = await invokeNative("getAudioInput", []);
  return outcome.ok ? audioInputFromPayload(outcome.value) : null;
}

/** Turns the app's setting "Listen to audio input" on or off; the native side then reports the new state. */
export function setListening(on: boolean): Promise<void> {
  return callNative("setListening", on);
}

/**
 * Follows the native side's "audioInput" reports, malformed ones dropped;
 * resolves to the unsubscribe operation (a no-op without native host or
 * event channel).
 */
export async function subscribeAudioInput(handler: AudioInputHandler): Promise<Unsubscribe> {
  const listening = await listenToNativeEvent("audioInput", (payload) => {
    const input = audioInputFromPayload(payload);
    if (input !== null) handler(input);
  });
  return listening?.unsubscribe ?? (() => {});
}
