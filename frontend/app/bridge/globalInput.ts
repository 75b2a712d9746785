// Page-wide input rules under a host: a press hands the keyboard focus back
// to the host window ("clickedUI"), buttons never take the focus, and under
// the Max container the Space key drives its transport.

import { isMaxHost, isNativeHost } from "./host.ts";
import { callNative } from "./native.ts";
import { sendSpace } from "./output.ts";

const KEEPS_FOCUS = 'input, textarea, select, [contenteditable]:not([contenteditable="false"]), .drag-grip';

function targetElement(target: EventTarget | null): Element | null {
  if (target instanceof Element) return target;
  if (target instanceof Node) return target.parentElement;
  return null;
}

function onPointerDown(event: Event): void {
  const native = isNativeHost();
  if (!native && !isMaxHost()) return;
  const element = targetElement(event.target);
  if (element?.closest("button")) event.preventDefault();
  if (native && !element?.closest(KEEPS_FOCUS)) void callNative("clickedUI");
}

function onKeyDown(event: KeyboardEvent): void {
  if (event.code !== "Space" || !isMaxHost()) return;
  const tag = (event.target as Element | null)?.tagName;
  if (tag === "INPUT" || tag === "TEXTAREA") return;
  event.preventDefault();
  sendSpace();
}

/** Installs the rules; returns the operation that removes them. */
export function installGlobalInputRules(): () => void {
  document.addEventListener("pointerdown", onPointerDown, true);
  window.addEventListener("keydown", onKeyDown);
  return () => {
    document.removeEventListener("pointerdown", onPointerDown, true);
    window.removeEventListener("keydown", onKeyDown);
  };
}
