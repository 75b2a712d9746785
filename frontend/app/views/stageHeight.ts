// The stage's height as a style property, so that the board can work its
// string rows out from the room it has (see `.board` in the style sheet)
// instead of from a percentage of a flexed box, which browser engines resolve
// differently once the page is laid out again. The observer reports only when
// the stage's size changes (a window resize, the layout switching), never on
// a chord update, and before the frame is painted.

/** Ref callback for the stage element: keeps "--stage-height" equal to its content height. */
export function trackStageHeight(stage: HTMLElement | null): (() => void) | undefined {
  if (!stage || typeof ResizeObserver === "undefined") return undefined;
  const observer = new ResizeObserver(([entry]) => {
    stage.style.setProperty("--stage-height", `${entry.contentRect.height}px`);
  });
  observer.observe(stage);
  return () => observer.disconnect();
}
