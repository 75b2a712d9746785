// The drag gesture of the grip's elements (the chord handle, the recent
// chords' button and, on page-drag hosts, the chord diagram's handle), on
// both routes: on a Windows host the page watches for a 3-pixel move with the
// button held and the native side runs the drag; on a page-drag host (Linux)
// the engine's own drag carries the file the native side prepared when the
// element was armed.

import { useRef, type DragEvent, type PointerEvent, type RefObject } from "react";
import type { DragGripProps } from "./DragGrip.tsx";
import type { Rect } from "../bridge/index.ts";

/** What a grip element drags: the chord's MIDI file, the recall's, or the chord's diagram as an SVG file. */
export type GripItem = "chord" | "recall" | "diagram";

interface DragStart {
  x: number;
  y: number;
  fired: boolean;
  item: GripItem;
}

function rectOf(el: Element): Rect {
  const r = el.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height };
}

interface GestureRefs {
  start: RefObject<DragStart | null>;
  swallowClick: RefObject<boolean>;
}

/** Pointer and drag handlers for one grip element. */
export interface GripHandlers {
  draggable: true | undefined;
  onDragStart?: (e: DragEvent<HTMLElement>) => void;
  onDragEnd?: () => void;
  onPointerEnter(e: PointerEvent<HTMLElement>): void;
  onPointerLeave(): void;
  onPointerDown(e: PointerEvent<HTMLElement>): void;
  onPointerMove(e: PointerEvent<HTMLElement>): void;
  onPointerUp(e: PointerEvent<HTMLElement>): void;
}

export interface DragGesture {
  handlers(item: GripItem): GripHandlers;
  /** True (once) when the click that follows belongs to a drag just ended, and must not save. */
  takeSwallowedClick(): boolean;
}

export function useDragGesture(p: DragGripProps): DragGesture {
  const start = useRef<DragStart | null>(null);
  const swallowClick = useRef(false);
  const refs: GestureRefs = { start, swallowClick };
  return {
    handlers: (item) => ({
      draggable: p.pageDrag || undefined,
      onDragStart: p.pageDrag ? (e) => startEngineDrag(p, refs, item, e) : undefined,
      onDragEnd: p.pageDrag ? () => (swallowClick.current = false) : undefined,
      onPointerEnter: (e) => arm(p, item, e.currentTarget),
      onPointerLeave: () => p.disarmDrag(),
      onPointerDown: (e) => press(p, refs, item, e),
      onPointerMove: (e) => move(p, refs, e),
      onPointerUp: (e) => release(refs, e),
    }),
    takeSwallowedClick: () => {
      const swallowed = swallowClick.current;
      swallowClick.current = false;
      return swallowed;
    },
  };
}

function arm(p: DragGripProps, item: GripItem, el: Element): void {
  if (item === "recall") p.armRecallDrag(rectOf(el));
  else if (item === "diagram") p.armDiagramDrag(rectOf(el));
  else p.armChordDrag(rectOf(el));
}

function begin(p: DragGripProps, item: GripItem): void {
  if (item === "recall") p.beginRecallDrag();
  else if (item === "diagram") p.beginDiagramDrag();
  else p.beginChordDrag();
}

/** A press: on a page-drag host the element is armed afresh; on a Windows host the drag is watched for. */
function press(p: DragGripProps, { start, swallowClick }: GestureRefs, item: GripItem, e: PointerEvent<HTMLElement>) {
  // A new press is a new gesture: a click swallowed for an earlier drag
  // (one released on the chord handle, which has no click) must not eat
  // this one.
  swallowClick.current = false;
  if (p.pageDrag) {
    // Prepare the file afresh: the chord may have changed since the pointer came.
    arm(p, item, e.currentTarget);
    return;
  }
  if (!p.windowsHost) return;
  try {
    e.currentTarget.setPointerCapture(e.pointerId);
  } catch {
    // the pointer may already be gone
  }
  start.current = { x: e.clientX, y: e.clientY, fired: false, item };
}

/** A move with the button held: 3 pixels from the press starts the native drag, once. */
function move(p: DragGripProps, { start }: GestureRefs, e: PointerEvent<HTMLElement>) {
  const s = start.current;
  if (!s || s.fired || (e.buttons & 1) === 0) return;
  const dx = e.clientX - s.x;
  const dy = e.clientY - s.y;
  if (dx * dx + dy * dy < 9) return;
  s.fired = true;
  begin(p, s.item);
}

/** The release: after a native drag, the click that follows belongs to the drag. */
function release({ start, swallowClick }: GestureRefs, e: PointerEvent<HTMLElement>) {
  if (e.currentTarget.hasPointerCapture?.(e.pointerId)) e.currentTarget.releasePointerCapture(e.pointerId);
  if (start.current?.fired) swallowClick.current = true;
  start.current = null;
}

/**
 * Page drags: the engine starts the drag once the pointer has moved 3 pixels
 * with the button held; it carries the prepared file as text/uri-list, for
 * copying only. Without a file ready no drag starts; the native side is told
 * of the gesture all the same and writes the file then (or says it could not).
 * The release that ends an engine drag belongs to the drag: no click follows
 * it. WebKit then delivers the next press without a pointerdown (the button
 * it saw go down never came up), so the swallow ends with the drag.
 */
function startEngineDrag(p: DragGripProps, { swallowClick }: GestureRefs, item: GripItem, e: DragEvent<HTMLElement>) {
  swallowClick.current = true;
  const uri = p.preparedDragFile();
  if (uri === null) {
    e.preventDefault();
  } else {
    e.dataTransfer.setData("text/uri-list", uri);
    e.dataTransfer.effectAllowed = "copy";
  }
  begin(p, item);
}
