// The board: the shape on it (one entry per string), what the chord on it
// leaves out, and the operations that change it (frets, piano keys, voicing
// steps, a recalled chord put back).

export { boardActions, recallOntoBoard } from "./boardActions.ts";
export { emptyShape, findTuning, isBoardEntry, notesKey } from "./boardShape.ts";
export { shownOmissions } from "./omissions.ts";
