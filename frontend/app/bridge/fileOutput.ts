// Files the page makes itself (chord charts) handed to the native host: the
// bytes travel as base64 text with the label the file is named after and the
// kind of file they are. The host saves them through its save dialog, or
// writes them into a drag file whose URI answers the arming (page-drag
// hosts), as it does for the MIDI files it makes.

import { callNative, invokeNative } from "./native.ts";
import { awaitPreparedDragFile } from "./preparedDragFile.ts";
import type { Rect } from "./output.ts";

/** The kinds of file the host takes: an SVG picture, a PNG picture, a ChordPro text. */
export type FileFormat = "svg" | "png" | "cho";

/** Bytes as base64 text, in slices so that a picture of any size fits the call stack. */
export function toBase64(bytes: Uint8Array): string {
  const SLICE = 0x8000;
  let binary = "";
  for (let i = 0; i < bytes.length; i += SLICE) {
    binary += String.fromCharCode(...bytes.subarray(i, i + SLICE));
  }
  return btoa(binary);
}

/** Opens the host's save dialog for the file, proposing the label as its name. */
export function exportFile(content: Uint8Array, label: string, format: FileFormat): void {
  void callNative("exportFile", toBase64(content), label, format);
}

/** Arms the file for a drag; on page-drag hosts the answer is the URI of the drag file written. */
export function armDragFile(content: Uint8Array, label: string, format: FileFormat, rect: Rect): void {
  const args = [toBase64(content), label, format, rect.left, rect.top, rect.width, rect.height];
  void awaitPreparedDragFile(invokeNative("armDragFile", args));
}

/** The drag of the file has started. */
export function beginDragFile(content: Uint8Array, label: string, format: FileFormat): void {
  void callNative("beginDragFile", toBase64(content), label, format);
}
