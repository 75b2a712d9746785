// The store's connection to its host: the saved UI state loaded and written,
// held notes followed through the live-note settler, and the live mode.

export { createHostConnection } from "./connection.ts";
export { liveNotes } from "./liveNotes.ts";
export { RELEASE_MS, SETTLE_MS } from "./settler.ts";
