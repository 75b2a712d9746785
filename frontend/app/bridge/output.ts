// What the page sends out: preview notes, Max outlet messages, and the
// native drag and export calls. Note lists always leave as fresh copies.

import { hasMaxOutput } from "./host.ts";
import { callNative, invokeNative } from "./native.ts";
import { awaitPreparedDragFile, forgetPreparedDragFile } from "./preparedDragFile.ts";

/** Bounding box of a page element in CSS pixels, as the layout reports it. */
export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** Sends a message to the Max container; nothing without Max output. */
export function maxOutlet(message: string, ...args: unknown[]): void {
  if (!hasMaxOutput()) return;
  try {
    window.max!.outlet!(message, ...args);
  } catch {
    // the container's own failure stays there
  }
}

/** Plays notes: the Max outlet "notes" and the native "sendNotes" (an empty list stops the preview). */
export function playNotes(notes: readonly number[]): void {
  maxOutlet("notes", ...notes);
  void callNative("sendNotes", [...notes]);
}

/** Like `playNotes`, but an empty list sends nothing. */
export function replay(notes: readonly number[]): void {
  if (notes.length > 0) playNotes(notes);
}

/** The Max outlet "addclip" with a chord's notes; never sent for an empty chord. */
export function addClip(notes: readonly number[]): void {
  if (notes.length > 0) maxOutlet("addclip", ...notes);
}

/** The Max outlet "space" (the transport key). */
export function sendSpace(): void {
  maxOutlet("space");
}

/**
 * Packs chords into the flat form of the bridge: the chord count, then for
 * each chord its note count followed by its notes. [] packs to [0].
 */
export function packSequence(chords: readonly (readonly number[])[]): number[] {
  const packed: number[] = [chords.length];
  for (const chord of chords) packed.push(chord.length, ...chord);
  return packed;
}

export function armDrag(notes: readonly number[], rect: Rect): void {
  void awaitPreparedDragFile(invokeNative("armDrag", [[...notes], rect.left, rect.top, rect.width, rect.height]));
}

export function disarmDrag(): void {
  forgetPreparedDragFile();
  void callNative("disarmDrag");
}

export function beginDrag(notes: readonly number[]): void {
  void callNative("beginDrag", [...notes]);
}

export function armDragSeq(packed: readonly number[], label: string, rect: Rect): void {
  void awaitPreparedDragFile(
    invokeNative("armDragSeq", [[...packed], label, rect.left, rect.top, rect.width, rect.height]),
  );
}

export function beginDragSeq(packed: readonly number[], label: string): void {
  void callNative("beginDragSeq", [...packed], label);
}

export function exportMidi(notes: readonly number[], label: string): void {
  void callNative("exportMidi", [...notes], label);
}

export function exportMidiSeq(packed: readonly number[], label: string): void {
  void callNative("exportMidiSeq", [...packed], label);
}
