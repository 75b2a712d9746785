// @vitest-environment jsdom
//
// Runs the bridge against JUCE's real front-end library (the one the editor
// serves as juce/index.js) and a fake native side, as the page meets them in
// the plug-in. The library is copied next to a test page and imported from
// there through the page's own loading path.

import { cpSync, existsSync, mkdirSync, rmSync } from "node:fs";
import { homedir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { createAppStore } from "../state/index.ts";
import { callNative, loadUiState, playNotes, saveUiState, setJuceLibraryLoader, subscribeHeldNotes } from "./index.ts";
import { flushPromises, installFakeNative, type FakeNative } from "./testing/index.ts";

const frontendDir = resolve(import.meta.dirname, "..", "..");

function librarySource(): string {
  // The JUCE tree first: dist/ may be in the middle of a rebuild.
  const candidates = [
    join(
      process.env.PLAVO_JUCE_DIR ?? join(process.env.PLAVO_CACHE ?? join(homedir(), ".cache", "plavo"), "juce-8.0.6"),
      "modules",
      "juce_gui_extra",
      "native",
      "javascript",
    ),
    join(frontendDir, "dist", "juce"),
  ];
  const found = candidates.find(
    (dir) => existsSync(join(dir, "index.js")) && existsSync(join(dir, "check_native_interop.js")),
  );
  if (!found)
    throw new Error(`JUCE's front-end library not found in ${candidates.join(" or ")}; run scripts/bootstrap.sh`);
  return found;
}

// The module loader only reaches files inside the project, so the test page
// lives under node_modules/.cache.
const pageDir = join(frontendDir, "node_modules", ".cache", "plavo-juce-page", String(process.pid));
let native: FakeNative;

beforeAll(() => {
  const source = librarySource();
  mkdirSync(join(pageDir, "juce"), { recursive: true });
  for (const name of ["index.js", "check_native_interop.js"]) cpSync(join(source, name), join(pageDir, "juce", name));
  const base = document.createElement("base");
  base.href = pathToFileURL(pageDir + "/").href;
  document.head.appendChild(base);
  setJuceLibraryLoader(null);
  // As in the plug-in, except that the page, not the editor, brings the event
  // channel: the library creates it when it loads.
  native = installFakeNative({ withBackend: false, heldNotes: [52, 48, 55].sort(), uiState: "" });
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

afterAll(() => {
  rmSync(pageDir, { recursive: true, force: true });
});

describe("with JUCE's front-end library", () => {
  it("subscribes: the library makes the channel, getState gives the held notes, events follow", async () => {
    const handler = vi.fn();
    const unsubscribe = await subscribeHeldNotes(handler);
    await flushPromises();
    expect(native.backend()).toBeDefined();
    expect(native.callsOf("getState")).toEqual([[]]);
    expect(handler.mock.calls).toEqual([[[48, 52, 55]]]);

    native.emitMidiNotes({ notes: [60, "x", null, 64.5] });
    expect(handler.mock.calls[1]).toEqual([[60, 64.5]]);

    // This library's removeEventListener leaves the listener in place; the
    // subscription itself must go quiet.
    unsubscribe();
    native.emitMidiNotes({ notes: [62] });
    expect(handler).toHaveBeenCalledTimes(2);
  });

  it("calls native functions by name with their arguments and waits for completion", async () => {
    native.calls.length = 0;
    const notes = [48, 52, 55];
    playNotes(notes);
    notes.length = 0;
    await callNative("clickedUI");
    await saveUiState('{"settings":{"flipStrings":true}}');
    expect(await loadUiState()).toBe('{"settings":{"flipStrings":true}}');
    expect(native.calls).toEqual([
      { name: "sendNotes", params: [[48, 52, 55]] },
      { name: "clickedUI", params: [] },
      { name: "setUiState", params: ['{"settings":{"flipStrings":true}}'] },
      { name: "getUiState", params: [] },
    ]);
  });

  it("starts the page store: empty board played, saved grip restored and played once", async () => {
    native.calls.length = 0;
    native.heldNotes = [];
    native.uiState = JSON.stringify({
      other: 1,
      recallStrip: {
        v: 1,
        recall: [{ symbol: "C", shape: ["x", 3, 2, 0, 1, 0], notes: [48, 52, 55, 60, 64] }],
        grip: { symbol: "C", shape: ["x", 3, 2, 0, 1, 0], notes: [48, 52, 55, 60, 64] },
      },
    });
    const store = createAppStore({ storage: null, search: "" });
    store.start();
    await flushPromises(60);
    expect(native.callsOf("sendNotes")).toEqual([[[]], [[48, 52, 55, 60, 64]]]);
    expect(store.getSnapshot().recallList.map((e) => e.symbol)).toEqual(["C"]);
    expect(JSON.parse(native.uiState).other).toBe(1);
    store.stop();
  });
});
