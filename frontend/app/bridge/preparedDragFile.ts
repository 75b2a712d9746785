// The drag file the native host prepared for the grip element under the
// pointer (page-drag hosts only): arming answers with the file's URI, which the
// page's drag then carries. Only the answer to the latest arming counts; until
// it comes the earlier one stays (a press re-arms the element the pointer is
// on, and the drag may start before the answer); a disarm forgets it.

import type { invokeNative } from "./native.ts";

type ArmOutcome = ReturnType<typeof invokeNative>;

let generation = 0;
let preparedUri: string | null = null;

function isFileUri(value: unknown): value is string {
  return typeof value === "string" && value.startsWith("file://");
}

/** Waits for an arming's answer; it replaces whatever was prepared before. */
export function awaitPreparedDragFile(outcome: ArmOutcome): Promise<void> {
  const mine = ++generation;
  return outcome.then((result) => {
    if (mine === generation) preparedUri = result.ok && isFileUri(result.value) ? result.value : null;
  });
}

/** Forgets the prepared file and any arming still under way. */
export function forgetPreparedDragFile(): void {
  ++generation;
  preparedUri = null;
}

/** The `file://` URI of the prepared drag file, or null when none is ready. */
export function preparedDragFile(): string | null {
  return preparedUri;
}
