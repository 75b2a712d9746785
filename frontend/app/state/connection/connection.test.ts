// @vitest-environment jsdom
// The host connection: the UI state saved with the project, and each kind of host.
import { describe, expect, it, vi } from "vitest";
import { setJuceLibraryLoader } from "../../bridge/index.ts";
import {
  fakeLibraryLoader,
  flushPromises,
  installFakeMax,
  installFakeNative,
  type FakeBackend,
} from "../../bridge/testing/index.ts";
import { createAppStore } from "../index.ts";
import {
  C_OPEN,
  C_OPEN_NOTES,
  MemoryStorage,
  act,
  setup,
  track,
  installStoreTestEnvironment,
} from "../testing/index.ts";

installStoreTestEnvironment();

describe("UI state", () => {
  const grip = { symbol: "C", shape: C_OPEN, notes: C_OPEN_NOTES };

  it("restores the strip and plays a saved grip once after the empty board", async () => {
    const uiState = JSON.stringify({
      recallStrip: {
        v: 1,
        recall: [
          { symbol: "G", shape: [3, 2, 0, 0, 0, 3], notes: [43, 47, 50, 55, 59, 67] },
          { symbol: "bad", shape: ["x", 2.5, 2, 0, 1, 0], notes: [48] },
          { symbol: "bad", shape: ["x", -1, 2, 0, 1, 0], notes: [48] },
          { symbol: "bad", shape: ["x", "o", 2, 0, 1, 0], notes: [48] },
          grip,
        ],
        grip,
      },
    });
    const t = await setup({ native: { uiState } });
    expect(t.played()).toEqual([[], C_OPEN_NOTES]);
    expect(t.snap()).toMatchObject({ restored: true, clickedShape: C_OPEN, topSymbol: "C" });
    expect(t.snap().recallList.map((e) => e.symbol)).toEqual(["G", "C"]);
    expect(t.native.callsOf("setUiState")).toEqual([]);
    vi.advanceTimersByTime(5000);
    await flushPromises();
    expect(t.played()).toHaveLength(2);
    expect(t.snap().recallList).toHaveLength(2);
  });

  it("does not apply the saved grip over held notes, but restores the list", async () => {
    const uiState = JSON.stringify({ recallStrip: { v: 1, recall: [grip], grip } });
    const t = await setup({ native: { uiState, hang: ["getUiState"] } });
    await t.hold([62, 65, 69]);
    t.native.completeHung("getUiState");
    await flushPromises();
    expect(t.snap()).toMatchObject({ restored: true, topSymbol: "Dm", clickedShape: Array(6).fill(null) });
    expect(t.snap().recallList.map((e) => e.symbol)).toEqual(["C"]);
  });

  it("takes settings from the UI state over local storage without rewriting local storage", async () => {
    const storage = new MemoryStorage();
    storage.setItem("plavo.settings.v1", JSON.stringify({ flipStrings: false, cyclerHintDismissed: false }));
    const uiState = JSON.stringify({ settings: { flipStrings: true, cyclerHintDismissed: "x" } });
    const t = await setup({ storage, native: { uiState } });
    expect(t.snap().settings).toEqual({ flipStrings: true, cyclerHintDismissed: false });
    expect(JSON.parse(storage.getItem("plavo.settings.v1")!).flipStrings).toBe(false);
  });

  it.each([
    { uiState: "", expected: { flipStrings: true } },
    { uiState: "{broken", expected: { flipStrings: true } },
    { uiState: '{"recallStrip":{"v":1,"recall":[]}}', expected: { flipStrings: true } },
  ])("keeps local settings when the UI state is $uiState", async ({ uiState, expected }) => {
    const storage = new MemoryStorage();
    storage.setItem("plavo.settings.v1", JSON.stringify({ flipStrings: true }));
    const t = await setup({ storage, native: { uiState } });
    expect(t.snap().settings).toMatchObject(expected);
    expect(t.snap().restored).toBe(true);
  });

  it("replaces a strip of another version with a version 1 record, keeping foreign keys", async () => {
    const uiState = JSON.stringify({ host: { keep: true }, recallStrip: { v: 2, recall: [grip], grip } });
    const t = await setup({ native: { uiState } });
    expect(t.snap().recallList).toEqual([]);
    vi.advanceTimersByTime(1000);
    await flushPromises();
    expect(t.native.uiState).toBe(uiState);
    await act(() => t.store.onSetString(5, 0));
    const saved = JSON.parse(t.native.uiState);
    expect(saved.host).toEqual({ keep: true });
    expect(saved.recallStrip).toEqual({
      v: 1,
      recall: [],
      grip: { symbol: "", shape: [null, null, null, null, null, 0], notes: [64] },
    });
  });

  it("a voicing step saves both the settings and the board, neither losing the other", async () => {
    const uiState = JSON.stringify({ other: [1], recallStrip: { v: 1, recall: [grip], grip } });
    const t = await setup({ native: { uiState } });
    await act(() => t.store.onNext());
    const saved = JSON.parse(t.native.uiState);
    expect(saved.other).toEqual([1]);
    expect(saved.settings).toEqual({ flipStrings: false, cyclerHintDismissed: true });
    expect(saved.recallStrip.grip.shape).toEqual(t.snap().shownShape);
    expect(saved.recallStrip.recall).toEqual([grip]);
  });

  it("saves nothing of the strip before the saved one was read", async () => {
    const t = await setup({
      native: { uiState: JSON.stringify({ recallStrip: { v: 1, recall: [grip], grip: null } }), hang: ["getUiState"] },
    });
    await act(() => t.store.onSetString(5, 0));
    vi.advanceTimersByTime(1000);
    await flushPromises();
    expect(t.native.callsOf("setUiState")).toEqual([]);
  });
});

describe("hosts", () => {
  it("stops listening when torn down before the subscription finished", async () => {
    let release!: () => void;
    const gate = new Promise<void>((resolve) => (release = resolve));
    const loader = fakeLibraryLoader();
    setJuceLibraryLoader(async (url) => {
      await gate;
      return loader(url);
    });
    const t = await setup({ native: { withBackend: false, heldNotes: [60, 64, 67] } });
    t.store.stop();
    release();
    await flushPromises();
    const backend = t.native.backend() as FakeBackend;
    expect(backend.listenerCount("midiNotes")).toBe(0);
    t.native.emitMidiNotes({ notes: [62, 65, 69] });
    expect(t.snap()).toMatchObject({ mode: "click", liveNotes: null });
  });

  it("follows a Max container: inlet notes, live flag and compact layout, outlet notes", async () => {
    const max = installFakeMax();
    const native = installFakeNative({ platform: [] });
    const post = vi.spyOn(window.__JUCE__!, "postMessage");
    const store = track(createAppStore({ storage: null, search: "" }));
    store.start();
    expect(store.getSnapshot()).toMatchObject({ liveHost: false, compact: false });
    vi.advanceTimersByTime(100);
    expect(store.getSnapshot()).toMatchObject({ liveHost: true, compact: true, restored: true });

    max.send("heldnotes", 67, "x", 60, 64);
    expect(store.getSnapshot()).toMatchObject({ mode: "midi", topSymbol: "C" });
    store.onClear();
    store.onSetString(5, 0);
    store.onAddClip();
    expect(max.outlets).toEqual([["notes"], ["notes"], ["notes", 64], ["addclip", 64]]);
    await flushPromises();
    expect(post).not.toHaveBeenCalled();
    expect(native.calls).toEqual([]);
  });

  it("sends no native call stand-alone, whatever the user does", async () => {
    const native = installFakeNative({ platform: [] });
    const post = vi.spyOn(window.__JUCE__!, "postMessage");
    const store = track(createAppStore({ storage: new MemoryStorage(), search: "" }));
    store.start();
    store.onSetString(5, 0);
    store.onToggleKey(60);
    store.onNext();
    store.updateSettings({ flipStrings: true });
    store.onReplay();
    store.armChordDrag({ left: 0, top: 0, width: 1, height: 1 });
    store.exportChord();
    store.exportRecall();
    vi.advanceTimersByTime(5000);
    await flushPromises();
    expect(post).not.toHaveBeenCalled();
    expect(native.calls).toEqual([]);
    expect(store.getSnapshot()).toMatchObject({ restored: true, liveHost: false });
  });

  it("sets the live flag at once under the native host", async () => {
    const t = await setup();
    expect(t.snap()).toMatchObject({ liveHost: true, nativeHost: true, windowsHost: true });
  });
});
