// Host detection. The page runs under one of two hosts, or stand-alone:
// - the plug-in's editor, which injects JUCE's page object `window.__JUCE__`;
// - a Max-style container offering `window.max` with `bindInlet` / `outlet`.
// Every test reads the window afresh, so a host that appears late is seen.

import { PAGE_DRAG_OPTION, PAGE_DRAG_VALUE } from "./contract.ts";

/** The event channel JUCE puts on `window.__JUCE__.backend`. */
export interface JuceBackend {
  addEventListener(eventId: string, fn: (payload: unknown) => void): unknown;
  removeEventListener(token: unknown): void;
  emitEvent(eventId: string, payload: unknown): void;
  emitByBackend?(eventId: string, payload: string): void;
}

/** The part of JUCE's page object the page reads. */
export interface JucePageObject {
  postMessage?: (message: string) => void;
  backend?: JuceBackend;
  initialisationData?: {
    __juce__platform?: unknown;
    __juce__functions?: unknown;
    [key: string]: unknown;
  };
  [key: string]: unknown;
}

/** The Max container's page object. */
export interface MaxPageObject {
  bindInlet?: (name: string, handler: (...args: unknown[]) => void) => unknown;
  outlet?: (message: string, ...args: unknown[]) => unknown;
  [key: string]: unknown;
}

declare global {
  interface Window {
    __JUCE__?: JucePageObject;
    max?: MaxPageObject | null;
  }
}

function pageWindow(): Window | undefined {
  return typeof window === "undefined" ? undefined : window;
}

function platformList(): unknown[] | null {
  const platform = pageWindow()?.__JUCE__?.initialisationData?.__juce__platform;
  return Array.isArray(platform) && platform.length > 0 ? platform : null;
}

/** The plug-in's editor hosts the page (JUCE reports a platform). */
export function isNativeHost(): boolean {
  return platformList() !== null;
}

/** The native host runs on Windows, where the page itself starts external drags. */
export function isWindowsHost(): boolean {
  const platform = platformList();
  return platform !== null && platform[0] === "windows";
}

/**
 * The native host prepares each drag file when the pointer arrives at the grip
 * and leaves the drag itself to the page (an HTML drag carrying the file's
 * URI), which its initialisation data says with `fileDrag: ["page"]`. The
 * plug-in does so on Linux; on Windows it runs the drag itself.
 */
export function isPageDragHost(): boolean {
  if (platformList() === null || isWindowsHost()) return false;
  const route = pageWindow()?.__JUCE__?.initialisationData?.[PAGE_DRAG_OPTION];
  return Array.isArray(route) && route.includes(PAGE_DRAG_VALUE);
}

function maxObject(): MaxPageObject | null {
  const max = pageWindow()?.max;
  return max === null || max === undefined ? null : max;
}

/** A Max container can receive outlet messages. */
export function hasMaxOutput(): boolean {
  return typeof maxObject()?.outlet === "function";
}

/** A Max container can feed the inlet (held notes come from it). */
export function isMaxHost(): boolean {
  return typeof maxObject()?.bindInlet === "function";
}
