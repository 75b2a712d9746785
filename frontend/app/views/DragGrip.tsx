import { useRef, type DragEvent, type PointerEvent } from "react";
import type { Rect } from "../bridge/index.ts";
import type { DragActions } from "../state/recall/dragActions.ts";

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

/** The store's drag and export gestures are what the grip calls. */
export interface DragGripProps extends DragActions {
  shownNotes: readonly number[];
  recallCount: number;
  /** The page detects the drag gesture and the native side runs the drag (Windows host). */
  windowsHost: boolean;
  /** The page runs the drag itself, carrying the file the native side prepared on arming (Linux host). */
  pageDrag: boolean;
  /** The `file://` URI of the drag file prepared for the element under the pointer, if ready. */
  preparedDragFile: () => string | null;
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

  const onPointerDown = (e: PointerEvent<HTMLElement>, seq: boolean) => {
    // A new press is a new gesture: a click swallowed for an earlier drag
    // (one released on the chord handle, which has no click) must not eat
    // this one.
    swallowClick.current = false;
    if (p.pageDrag) {
      // Prepare the file afresh: the chord may have changed since the pointer came.
      if (seq) p.armSequenceDrag(rectOf(e.currentTarget));
      else p.armChordDrag(rectOf(e.currentTarget));
      return;
    }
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
  // Page drags: the engine starts the drag once the pointer has moved 3 pixels
  // with the button held; it carries the prepared file as text/uri-list, for
  // copying only. Without a file ready no drag starts; the native side is told
  // of the gesture all the same and writes the file then (or says it could not).
  const onDragStart = (seq: boolean) => (e: DragEvent<HTMLElement>) => {
    swallowClick.current = true;
    const uri = p.preparedDragFile();
    if (uri === null) {
      e.preventDefault();
    } else {
      e.dataTransfer.setData("text/uri-list", uri);
      e.dataTransfer.effectAllowed = "copy";
    }
    if (seq) p.beginSequenceDrag();
    else p.beginChordDrag();
  };
  // The release that ends an engine drag belongs to the drag: no click follows
  // it. WebKit then delivers the next press without a pointerdown (the button
  // it saw go down never came up), so the swallow ends with the drag.
  const onDragEnd = () => {
    swallowClick.current = false;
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
            draggable={p.pageDrag || undefined}
            onDragStart={p.pageDrag ? onDragStart(false) : undefined}
            onDragEnd={p.pageDrag ? onDragEnd : undefined}
            onPointerEnter={(e) => p.armChordDrag(rectOf(e.currentTarget))}
            onPointerLeave={() => p.disarmDrag()}
            onPointerDown={(e) => onPointerDown(e, false)}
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
          draggable={p.pageDrag || undefined}
          onDragStart={p.pageDrag ? onDragStart(true) : undefined}
          onDragEnd={p.pageDrag ? onDragEnd : undefined}
          onPointerEnter={(e) => p.armSequenceDrag(rectOf(e.currentTarget))}
          onPointerLeave={() => p.disarmDrag()}
          onPointerDown={(e) => onPointerDown(e, true)}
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
