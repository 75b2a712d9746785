// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  addClip,
  armDrag,
  armDragSeq,
  beginDrag,
  beginDragSeq,
  bindMaxInlet,
  callNative,
  detectLiveHost,
  disarmDrag,
  exportMidi,
  exportMidiSeq,
  hasMaxOutput,
  heldNotesFromPayload,
  installGlobalInputRules,
  isMaxHost,
  isNativeHost,
  isWindowsHost,
  loadUiState,
  packSequence,
  playNotes,
  replay,
  saveUiState,
  setJuceLibraryLoader,
  subscribeHeldNotes,
  toBase64,
} from "./index.ts";
import {
  FakeBackend,
  fakeLibraryLoader,
  flushPromises,
  installFakeMax,
  installFakeNative,
  uninstallFakeNative,
} from "./testing/index.ts";

let loader: ReturnType<typeof fakeLibraryLoader>;

beforeEach(() => {
  loader = fakeLibraryLoader();
  setJuceLibraryLoader(loader);
});

afterEach(() => {
  uninstallFakeNative();
  delete window.max;
  setJuceLibraryLoader(null);
  vi.useRealTimers();
});

describe("host tests", () => {
  it.each([
    { juce: undefined, native: false, windows: false },
    { juce: {}, native: false, windows: false },
    { juce: { initialisationData: {} }, native: false, windows: false },
    { juce: { initialisationData: { __juce__platform: [] } }, native: false, windows: false },
    { juce: { initialisationData: { __juce__platform: "windows" } }, native: false, windows: false },
    { juce: { initialisationData: { __juce__platform: ["linux"] } }, native: true, windows: false },
    { juce: { initialisationData: { __juce__platform: ["windows"] } }, native: true, windows: true },
  ])("__JUCE__ = $juce", ({ juce, native, windows }) => {
    if (juce !== undefined) window.__JUCE__ = juce;
    expect(isNativeHost()).toBe(native);
    expect(isWindowsHost()).toBe(windows);
  });

  it.each([
    { max: undefined, output: false, host: false },
    { max: null, output: false, host: false },
    { max: {}, output: false, host: false },
    { max: { outlet: () => {} }, output: true, host: false },
    { max: { bindInlet: () => {} }, output: false, host: true },
    { max: { bindInlet: 1, outlet: "x" }, output: false, host: false },
  ])("window.max = $max", ({ max, output, host }) => {
    window.max = max as Window["max"];
    expect(hasMaxOutput()).toBe(output);
    expect(isMaxHost()).toBe(host);
  });
});

describe("native calls", () => {
  it("sends nothing and loads nothing without a native host (empty platform list)", async () => {
    const native = installFakeNative({ platform: [] });
    const post = vi.spyOn(window.__JUCE__!, "postMessage");
    const handler = vi.fn();
    playNotes([60]);
    await callNative("clickedUI");
    expect(await loadUiState()).toBeNull();
    await saveUiState("x");
    const unsubscribe = await subscribeHeldNotes(handler);
    await flushPromises();
    expect(post).not.toHaveBeenCalled();
    expect(loader.urls).toEqual([]);
    expect((native.backend() as FakeBackend).listenerCount("midiNotes")).toBe(0);
    unsubscribe();
  });

  it("makes each call with the exact arguments, note lists copied at call time", async () => {
    const native = installFakeNative();
    const notes = [48, 52, 55];
    const packed = packSequence([notes, [45, 48]]);
    const rect = { left: 10.5, top: 20, width: 30, height: 40.25 };
    playNotes(notes);
    armDrag(notes, rect);
    disarmDrag();
    beginDrag(notes);
    armDragSeq(packed, "C_Am", rect);
    beginDragSeq(packed, "C_Am");
    exportMidi(notes, "C");
    exportMidiSeq(packed, "C_Am");
    // Later changes on the page must not reach calls already made.
    notes.push(99);
    packed.push(99);
    await flushPromises();
    expect(native.calls).toEqual([
      { name: "sendNotes", params: [[48, 52, 55]] },
      { name: "armDrag", params: [[48, 52, 55], 10.5, 20, 30, 40.25] },
      { name: "disarmDrag", params: [] },
      { name: "beginDrag", params: [[48, 52, 55]] },
      { name: "armDragSeq", params: [[2, 3, 48, 52, 55, 2, 45, 48], "C_Am", 10.5, 20, 30, 40.25] },
      { name: "beginDragSeq", params: [[2, 3, 48, 52, 55, 2, 45, 48], "C_Am"] },
      { name: "exportMidi", params: [[48, 52, 55], "C"] },
      { name: "exportMidiSeq", params: [[2, 3, 48, 52, 55, 2, 45, 48], "C_Am"] },
    ]);
  });

  it("loads the library once, from juce/index.js next to the page", async () => {
    installFakeNative();
    await Promise.all([callNative("clickedUI"), callNative("clickedUI"), loadUiState()]);
    await callNative("disarmDrag");
    expect(loader.urls).toEqual([new URL("juce/index.js", document.baseURI).href]);
  });

  it("swallows a library that does not load and tries again on the next call", async () => {
    const native = installFakeNative();
    let fail = true;
    setJuceLibraryLoader((url) => (fail ? Promise.reject(new Error("404")) : loader(url)));
    await expect(callNative("clickedUI")).resolves.toBeUndefined();
    expect(await loadUiState()).toBeNull();
    fail = false;
    await callNative("clickedUI");
    expect(native.callsOf("clickedUI")).toHaveLength(1);
  });

  it("swallows a rejected call", async () => {
    installFakeNative();
    setJuceLibraryLoader(async () => ({
      getNativeFunction: () => () => Promise.reject(new Error("native failure")),
    }));
    await expect(callNative("sendNotes", [60])).resolves.toBeUndefined();
    expect(await loadUiState()).toBeNull();
  });

  it("leaves a call that never completes pending without blocking others", async () => {
    const native = installFakeNative({ hang: ["getUiState"], uiState: "saved" });
    const settled = vi.fn();
    void loadUiState().then(settled);
    playNotes([60]);
    await flushPromises();
    expect(settled).not.toHaveBeenCalled();
    expect(native.callsOf("sendNotes")).toEqual([[[60]]]);
  });

  it.each([
    { stored: "", expected: null },
    { stored: '{"settings":{}}', expected: '{"settings":{}}' },
    { stored: "not json", expected: "not json" },
  ])("loadUiState of $stored gives $expected", async ({ stored, expected }) => {
    installFakeNative({ uiState: stored });
    expect(await loadUiState()).toBe(expected);
  });

  it("loadUiState gives null for a result that is not a string", async () => {
    installFakeNative();
    setJuceLibraryLoader(async () => ({ getNativeFunction: () => async () => 42 }));
    expect(await loadUiState()).toBeNull();
  });

  it("saveUiState writes the one string it is given", async () => {
    const native = installFakeNative();
    await saveUiState('{"a":1}');
    expect(native.callsOf("setUiState")).toEqual([['{"a":1}']]);
    expect(await loadUiState()).toBe('{"a":1}');
  });
});

describe("held notes", () => {
  it.each([
    { payload: { notes: [60, "x", null, 64.5] }, notes: [60, 64.5] },
    { payload: { notes: [64, 60, Infinity, NaN, -1] }, notes: [64, 60, -1] },
    { payload: { notes: "60" }, notes: [] },
    { payload: {}, notes: [] },
    { payload: null, notes: [] },
    { payload: [60, 64], notes: [] },
    { payload: "notes", notes: [] },
  ])("payload $payload delivers $notes", ({ payload, notes }) => {
    expect(heldNotesFromPayload(payload)).toEqual(notes);
  });

  it("follows the editor's channel without asking for the state", async () => {
    const native = installFakeNative({ heldNotes: [40] });
    const handler = vi.fn();
    const unsubscribe = await subscribeHeldNotes(handler);
    native.emitMidiNotes({ notes: [60, "x", null, 64.5] });
    native.emitMidiNotes({ notes: "60" });
    await flushPromises();
    expect(handler.mock.calls).toEqual([[[60, 64.5]], [[]]]);
    expect(native.callsOf("getState")).toEqual([]);
    expect(loader.urls).toEqual([]);
    unsubscribe();
    native.emitMidiNotes({ notes: [62] });
    expect(handler).toHaveBeenCalledTimes(2);
    expect((native.backend() as FakeBackend).listenerCount("midiNotes")).toBe(0);
  });

  it("loads the library for a channel and then asks once for the held notes", async () => {
    const native = installFakeNative({ withBackend: false, heldNotes: [48, 55] });
    const handler = vi.fn();
    await subscribeHeldNotes(handler);
    await flushPromises();
    expect(loader.urls).toHaveLength(1);
    expect(native.callsOf("getState")).toEqual([[]]);
    expect(handler.mock.calls).toEqual([[[48, 55]]]);
    native.emitMidiNotes({ notes: [50] });
    expect(handler.mock.calls[1]).toEqual([[50]]);
  });

  it("gives a do-nothing unsubscribe when no channel appears", async () => {
    installFakeNative({ withBackend: false });
    setJuceLibraryLoader(() => Promise.reject(new Error("missing")));
    const unsubscribe = await subscribeHeldNotes(vi.fn());
    expect(() => unsubscribe()).not.toThrow();
  });
});

describe("Max host", () => {
  it.each([
    { appearsAt: 0, boundAt: 0 },
    { appearsAt: 1000, boundAt: 1000 },
    { appearsAt: 1050, boundAt: 1100 },
    { appearsAt: 3100, boundAt: 3100 },
    { appearsAt: 3150, boundAt: null },
    { appearsAt: 4000, boundAt: null },
  ])("an inlet appearing at $appearsAt ms is bound at $boundAt", ({ appearsAt, boundAt }) => {
    vi.useFakeTimers();
    const handler = vi.fn();
    let max: ReturnType<typeof installFakeMax> | null = null;
    const appear = () => (max = installFakeMax());
    if (appearsAt === 0) appear();
    else setTimeout(appear, appearsAt);
    const stop = bindMaxInlet(handler);
    let bound: number | null = max && (max as ReturnType<typeof installFakeMax>).inlets.size > 0 ? 0 : null;
    for (let t = 50; t <= 6000 && bound === null; t += 50) {
      vi.advanceTimersByTime(50);
      if (max && (max as ReturnType<typeof installFakeMax>).inlets.has("heldnotes")) bound = t;
    }
    expect(bound).toBe(boundAt);
    stop();
  });

  it("hands on the inlet's finite numbers in the order received", () => {
    const max = installFakeMax();
    const handler = vi.fn();
    bindMaxInlet(handler);
    max.send("heldnotes", 64, "x", 60, null, 62.5, NaN);
    max.send("heldnotes");
    expect(handler.mock.calls).toEqual([[[64, 60, 62.5]], [[]]]);
  });

  it("stops retrying at teardown", () => {
    vi.useFakeTimers();
    const stop = bindMaxInlet(vi.fn());
    vi.advanceTimersByTime(500);
    stop();
    const max = installFakeMax();
    vi.advanceTimersByTime(500);
    expect(max.inlets.size).toBe(0);
  });

  it.each([
    { appearsAt: 1000, detected: true },
    { appearsAt: 4000, detected: false },
  ])("live host appearing at $appearsAt ms detected: $detected", ({ appearsAt, detected }) => {
    vi.useFakeTimers();
    setTimeout(() => installFakeMax(), appearsAt);
    const onMax = vi.fn();
    const detection = detectLiveHost(onMax);
    expect(detection.native).toBe(false);
    vi.advanceTimersByTime(appearsAt + 100);
    expect(onMax).toHaveBeenCalledTimes(detected ? 1 : 0);
    vi.advanceTimersByTime(5000);
    expect(onMax).toHaveBeenCalledTimes(detected ? 1 : 0);
  });

  it("reports the native host at once", () => {
    installFakeNative();
    const onMax = vi.fn();
    expect(detectLiveHost(onMax).native).toBe(true);
    expect(onMax).not.toHaveBeenCalled();
  });
});

describe("playing notes and outlets", () => {
  it("plays through both hosts, an empty list included; replay skips an empty list", async () => {
    const native = installFakeNative();
    const max = installFakeMax();
    playNotes([48, 52]);
    playNotes([]);
    replay([]);
    replay([60]);
    await flushPromises();
    expect(max.outlets).toEqual([["notes", 48, 52], ["notes"], ["notes", 60]]);
    expect(native.callsOf("sendNotes")).toEqual([[[48, 52]], [[]], [[60]]]);
  });

  it("sends addclip only for a chord with notes, and nothing without Max output", () => {
    const max = installFakeMax();
    addClip([]);
    addClip([48, 52]);
    expect(max.outlets).toEqual([["addclip", 48, 52]]);
    installFakeMax({ outlet: false });
    expect(() => addClip([60])).not.toThrow();
  });

  it.each([
    {
      chords: [
        [48, 52, 55],
        [45, 48, 52, 57],
      ],
      packed: [2, 3, 48, 52, 55, 4, 45, 48, 52, 57],
    },
    { chords: [], packed: [0] },
    { chords: [[]], packed: [1, 0] },
  ])("packs $chords as $packed", ({ chords, packed }) => {
    expect(packSequence(chords)).toEqual(packed);
  });
});

describe("global input rules", () => {
  let remove: () => void;

  beforeEach(() => {
    document.body.innerHTML = `
      <button id="btn"><span id="inbtn">b</span></button>
      <div id="plain"></div>
      <input id="field" />
      <textarea id="area"></textarea>
      <select id="sel"></select>
      <div contenteditable="true"><span id="editable">e</span></div>
      <div class="drag-grip"><span id="grip">g</span></div>`;
    remove = installGlobalInputRules();
  });

  afterEach(() => remove());

  function press(id: string): boolean {
    const event = new Event("pointerdown", { bubbles: true, cancelable: true });
    document.getElementById(id)!.dispatchEvent(event);
    return event.defaultPrevented;
  }

  function space(target: EventTarget): boolean {
    const event = new KeyboardEvent("keydown", { code: "Space", key: " ", bubbles: true, cancelable: true });
    target.dispatchEvent(event);
    return event.defaultPrevented;
  }

  it.each([
    { id: "btn", prevented: true, clicked: true },
    { id: "inbtn", prevented: true, clicked: true },
    { id: "plain", prevented: false, clicked: true },
    { id: "field", prevented: false, clicked: false },
    { id: "area", prevented: false, clicked: false },
    { id: "sel", prevented: false, clicked: false },
    { id: "editable", prevented: false, clicked: false },
    { id: "grip", prevented: false, clicked: false },
  ])("native host: pointer-down on #$id", async ({ id, prevented, clicked }) => {
    const native = installFakeNative();
    expect(press(id)).toBe(prevented);
    await flushPromises();
    expect(native.callsOf("clickedUI")).toHaveLength(clicked ? 1 : 0);
  });

  it("Max host: buttons keep no focus, and no clickedUI is sent", () => {
    installFakeMax();
    expect(press("btn")).toBe(true);
    expect(press("plain")).toBe(false);
  });

  it("stand-alone: pointer-down and Space are left alone", () => {
    expect(press("btn")).toBe(false);
    expect(space(document.body)).toBe(false);
  });

  it("Max host: Space outside text fields goes to the outlet", () => {
    const max = installFakeMax();
    expect(space(document.getElementById("plain")!)).toBe(true);
    expect(space(document.getElementById("field")!)).toBe(false);
    expect(space(document.getElementById("area")!)).toBe(false);
    expect(max.outlets).toEqual([["space"]]);
  });

  it("native host: Space has no page-wide effect", async () => {
    const native = installFakeNative();
    expect(space(document.body)).toBe(false);
    await flushPromises();
    expect(native.calls).toEqual([]);
  });

  it("removes its listeners at teardown", async () => {
    const native = installFakeNative();
    remove();
    press("plain");
    await flushPromises();
    expect(native.calls).toEqual([]);
    remove = () => {};
  });
});

describe("toBase64", () => {
  it.each([0, 1, 2, 3, 0x8000, 0x8001, 100_000])("writes %i bytes as Node's base64 does", (length) => {
    const bytes = Uint8Array.from({ length }, (_, i) => (i * 37 + 11) % 256);
    expect(toBase64(bytes)).toBe(Buffer.from(bytes).toString("base64"));
  });
});
