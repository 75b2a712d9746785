import "./DragGrip.css";
import type { ChartActions, DragActions } from "../state/index.ts";
import { ChartButton } from "./ChartButton.tsx";
import { useDragGesture } from "./useDragGesture.ts";

export function recallTitle(count: number): string {
  return (
    `Dump the last ${count} chord${count === 1 ? "" : "s"} as a clip — one bar each. ` +
    "Drag into the DAW, or click to save a .mid"
  );
}

/** The store's drag, export and chart gestures are what the grip calls. */
export interface DragGripProps extends DragActions, ChartActions {
  shownNotes: readonly number[];
  recallCount: number;
  /** The page detects the drag gesture and the native side runs the drag (Windows host). */
  windowsHost: boolean;
  /** The page runs the drag itself, carrying the file the native side prepared on arming (Linux host). */
  pageDrag: boolean;
  /** The `file://` URI of the drag file prepared for the element under the pointer, if ready. */
  preparedDragFile: () => string | null;
}

/** Hands the chord on the board, or the recall, to the host as MIDI or as a chord chart. */
export function DragGrip(p: DragGripProps) {
  const gesture = useDragGesture(p);
  const hasChord = p.shownNotes.length > 0;
  if (!hasChord && p.recallCount === 0) return null;

  return (
    <div className="drag-grip">
      {hasChord && (
        <>
          <span
            className="drag-grip-handle"
            role="button"
            title="Drag into the DAW as MIDI"
            {...gesture.handlers("chord")}
          >
            ⣿
          </span>
          <span
            className="drag-grip-export"
            role="button"
            title="Save as a .mid file…"
            onClick={(e) => {
              e.stopPropagation();
              p.exportChord();
            }}
          >
            ⤓
          </span>
          <ChartButton label="Chart of the chord" className="is-chord" onChoose={p.exportBoardChart} />
          {p.pageDrag && (
            <span
              className="drag-grip-diagram"
              role="button"
              title="Drag the chord diagram out as an SVG file"
              {...gesture.handlers("diagram")}
            >
              ▦
            </span>
          )}
        </>
      )}
      {p.recallCount > 0 && (
        <span
          className="drag-grip-seq"
          role="button"
          title={recallTitle(p.recallCount)}
          {...gesture.handlers("recall")}
          onClick={(e) => {
            e.stopPropagation();
            if (!gesture.takeSwallowedClick()) p.exportRecall();
          }}
        >
          ▤{p.recallCount}
        </span>
      )}
      {p.recallCount > 0 && (
        <ChartButton label="Chart of the recent chords" className="is-recall" onChoose={p.exportRecallChart} />
      )}
    </div>
  );
}
