// Chord charts of what the page shows (the chord on the board, the recall)
// as SVG, PNG and ChordPro files, and the grip's gestures that hand them to
// the host.

export { boardChart, recallChart, type ChartDocument } from "./chartDocuments.ts";
export { chartFileBytes, pngFromSvg, PNG_SCALE } from "./chartFiles.ts";
export { chartActions, type ChartActions } from "./chartActions.ts";
