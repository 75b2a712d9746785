// The chart gestures of the grip: save the chord on the board or the recall
// as a chord chart (SVG, PNG or ChordPro) through the host's save dialog, and
// drag the chord's diagram out as an SVG file (page-drag hosts). They change
// no state. A PNG the engine cannot draw is not offered to the host (there is
// no file to save).

import type { FileFormat } from "../../bridge/index.ts";
import type { StoreContext } from "../context.ts";
import type { AppActions } from "../types.ts";
import { boardChart, recallChart, type ChartDocument } from "./chartDocuments.ts";
import { chartFileBytes } from "./chartFiles.ts";

/** The chart gestures. */
export type ChartActions = Pick<
  AppActions,
  "exportBoardChart" | "exportRecallChart" | "armDiagramDrag" | "beginDiagramDrag"
>;

export function chartActions({ core, host }: StoreContext): ChartActions {
  const shown = () => core.getSnapshot();
  const save = (chart: ChartDocument | null, format: FileFormat) => {
    if (chart === null) return;
    chartFileBytes(chart, format).then(
      (bytes) => host.exportFile(bytes, chart.label, format),
      () => {},
    );
  };
  const diagram = () => {
    const chart = boardChart(shown());
    return chart === null ? null : { bytes: new TextEncoder().encode(chart.svg), label: chart.label };
  };
  return {
    exportBoardChart(format) {
      save(boardChart(shown()), format);
    },
    exportRecallChart(format) {
      save(recallChart(shown()), format);
    },
    armDiagramDrag(rect) {
      const file = diagram();
      if (file !== null) host.armDragFile(file.bytes, file.label, "svg", rect);
    },
    beginDiagramDrag() {
      const file = diagram();
      if (file !== null) host.beginDragFile(file.bytes, file.label, "svg");
    },
  };
}
