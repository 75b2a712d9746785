import { useRef, type PointerEvent } from "react";
import type { Rect } from "../bridge/index.ts";
import type { AppActions } from "../state/types.ts";

export function sequenceTitle(count: number): string {
  return (
    `Dump the last ${count} chord${count === 1 ? "" : "s"} as a clip — one bar each. ` +
    "Drag into the DAW, or click to save a .mid"
  );
}

interface DragStart {
  x: number;
  y: number;
  fired: boolean;
  seq: boolean;
}

/** The store's drag and export gestures that the grip calls. */
type GripActions = Pick<
  AppActions,
  "armChordDrag" | "beginChordDrag" | "exportChord" | "armSequenceDrag" | "beginSequenceDrag" | "exportSequence" | "disarmDrag"
>;

export interface DragGripProps extends GripActions {
  shownNotes: readonly number[];
  recallCount: number;
  /** Drags start on the page only under a Windows host. */
  windowsHost: boolean;
}

function rectOf(el: Element): Rect {
  const r = el.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height };
}

/** Hands the chord on the board, or the recent chords, to the host as MIDI. */
export function DragGrip(p: DragGripProps) {
  const start = useRef<DragStart | null>(null);
  const swallowClick = useRef(false);
  const hasChord = p.shownNotes.length > 0;
  if (!hasChord && p.recallCount === 0) return null;

  const onPointerDown = (seq: boolean) => (e: PointerEvent<HTMLElement>) => {
    // A new press is a new gesture: a click swallowed for an earlier drag
    // (one released on the chord handle, which has no click) must not eat
    // this one.
    swallowClick.current = false;
    if (!p.windowsHost) return;
    try {
      e.currentTarget.setPointerCapture(e.pointerId);
    } catch {
      // the pointer may already be gone
    }
    start.current = { x: e.clientX, y: e.clientY, fired: false, seq };
  };
  const onPointerMove = (e: PointerEvent<HTMLElement>) => {
    const s = start.current;
    if (!s || s.fired || (e.buttons & 1) === 0) return;
    const dx = e.clientX - s.x;
    const dy = e.clientY - s.y;
    if (dx * dx + dy * dy < 9) return;
    s.fired = true;
    if (s.seq) p.beginSequenceDrag();
    else p.beginChordDrag();
  };
  const onPointerUp = (e: PointerEvent<HTMLElement>) => {
    if (e.currentTarget.hasPointerCapture?.(e.pointerId)) e.currentTarget.releasePointerCapture(e.pointerId);
    if (start.current?.fired) swallowClick.current = true;
    start.current = null;
  };

  return (
    <div className="drag-grip">
      {hasChord && (
        <>
          <span
            className="drag-grip-handle"
            role="button"
            title="Drag into the DAW as MIDI"
            onPointerEnter={(e) => p.armChordDrag(rectOf(e.currentTarget))}
            onPointerLeave={() => p.disarmDrag()}
            onPointerDown={onPointerDown(false)}
            onPointerMove={onPointerMove}
            onPointerUp={onPointerUp}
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
        </>
      )}
      {p.recallCount > 0 && (
        <span
          className="drag-grip-seq"
          role="button"
          title={sequenceTitle(p.recallCount)}
          onPointerEnter={(e) => p.armSequenceDrag(rectOf(e.currentTarget))}
          onPointerLeave={() => p.disarmDrag()}
          onPointerDown={onPointerDown(true)}
          onPointerMove={onPointerMove}
          onPointerUp={onPointerUp}
          onClick={(e) => {
            e.stopPropagation();
            if (swallowClick.current) {
              swallowClick.current = false;
              return;
            }
            p.exportSequence();
          }}
        >
          ▤{p.recallCount}
        </span>
      )}
    </div>
  );
}
