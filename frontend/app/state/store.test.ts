// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setJuceLibraryLoader } from "../bridge/index.ts";
import {
  FakeBackend,
  fakeLibraryLoader,
  flushPromises,
  installFakeMax,
  installFakeNative,
  uninstallFakeNative,
  type FakeNative,
  type FakeNativeOptions,
} from "../bridge/testing/fakeNative.ts";
import { createAppStore, type AppStore, type BoardShape, type RecallEntry } from "./index.ts";

const C_OPEN: BoardShape = ["x", 3, 2, 0, 1, 0]; // 48 52 55 60 64
const C_OPEN_NOTES = [48, 52, 55, 60, 64];

class MemoryStorage implements Storage {
  map = new Map<string, string>();
  get length() {
    return this.map.size;
  }
  clear() {
    this.map.clear();
  }
  getItem(key: string) {
    return this.map.has(key) ? this.map.get(key)! : null;
  }
  key(index: number) {
    return [...this.map.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.map.delete(key);
  }
  setItem(key: string, value: string) {
    this.map.set(key, String(value));
  }
}

const throwingStorage = {
  getItem() {
    throw new Error("denied");
  },
  setItem() {
    throw new Error("denied");
  },
} as unknown as Storage;

let stores: AppStore[] = [];

interface Setup {
  store: AppStore;
  native: FakeNative;
  storage: Storage | null;
  /** Lists sent with "sendNotes", in order. */
  played(): unknown[];
  snap(): ReturnType<AppStore["getSnapshot"]>;
  hold(notes: unknown[]): Promise<void>;
}

async function setup(
  options: { native?: FakeNativeOptions; storage?: Storage | null; search?: string; start?: boolean } = {},
): Promise<Setup> {
  const native = installFakeNative(options.native);
  const storage = options.storage === undefined ? new MemoryStorage() : options.storage;
  const store = createAppStore({ storage, search: options.search ?? "" });
  stores.push(store);
  if (options.start ?? true) store.start();
  await flushPromises();
  return {
    store,
    native,
    storage,
    played: () => native.callsOf("sendNotes").map((params) => params[0]),
    snap: () => store.getSnapshot(),
    hold: async (notes) => {
      native.emitMidiNotes({ notes });
      await flushPromises();
    },
  };
}

async function act(fn: () => void): Promise<void> {
  fn();
  await flushPromises();
}

beforeEach(() => {
  vi.useFakeTimers();
  setJuceLibraryLoader(fakeLibraryLoader());
});

afterEach(() => {
  for (const store of stores) store.stop();
  stores = [];
  uninstallFakeNative();
  delete window.max;
  setJuceLibraryLoader(null);
  vi.useRealTimers();
});

describe("live notes", () => {
  it("follows held notes, keeps the chord 4 s after release, then shows the clicked shape in mode midi", async () => {
    const t = await setup();
    await t.hold([60, 64, 67]);
    expect(t.snap()).toMatchObject({
      mode: "midi",
      following: true,
      shownShape: ["x", "x", "x", 5, 5, 3],
      shownNotes: [60, 64, 67],
      topSymbol: "C",
    });
    await t.hold([]);
    vi.advanceTimersByTime(3999);
    expect(t.snap().shownNotes).toEqual([60, 64, 67]);
    vi.advanceTimersByTime(1);
    expect(t.snap()).toMatchObject({ mode: "midi", following: false, liveNotes: null, shownNotes: [] });
    expect(t.snap().shownShape).toBe(t.snap().clickedShape);
    await flushPromises();
    expect(t.played()).toEqual([[]]); // only the start-up preview
  });

  it("shows an added note at once and a lifted one after 300 ms", async () => {
    const t = await setup();
    await t.hold([60, 64, 67]);
    await t.hold([60, 64, 67, 70]);
    expect(t.snap().topSymbol).toBe("C7");
    await t.hold([60, 64, 67]);
    vi.advanceTimersByTime(299);
    expect(t.snap().topSymbol).toBe("C7");
    vi.advanceTimersByTime(1);
    expect(t.snap().topSymbol).toBe("C");
  });

  it("starts each new chord from its first voicing", async () => {
    const t = await setup();
    await t.hold([60, 64, 67]);
    t.store.onNext();
    expect(t.snap().shownVoicingIndex).toBe(1);
    await t.hold([60, 64, 67, 70]);
    expect(t.snap().shownVoicingIndex).toBe(0);
    t.store.onNext();
    t.store.onCapoChange(1);
    expect(t.snap().shownVoicingIndex).toBe(0);
  });

  it("uses frets up to 15 for live voicings even with 24 frets drawn", async () => {
    const t = await setup({ search: "?frets=24&m4l=1" });
    expect(t.snap()).toMatchObject({ fretCount: 24, compact: true });
    await t.hold([64, 68, 71]);
    const frets = t.snap().liveVoicings.flat().filter((f): f is number => typeof f === "number");
    expect(frets.length).toBeGreaterThan(0);
    expect(Math.max(...frets)).toBeLessThanOrEqual(15);
  });
});

describe("input modes", () => {
  it("moves between click, piano and midi as the table says", async () => {
    const t = await setup();
    await act(() => t.store.onSetString(5, 0));
    expect(t.snap().mode).toBe("click");

    await act(() => t.store.onToggleKey(64));
    await act(() => t.store.onToggleKey(60));
    await act(() => t.store.onToggleKey(67));
    expect(t.snap()).toMatchObject({ mode: "piano", pianoSelection: [60, 64, 67], following: true, topSymbol: "C" });
    await act(() => t.store.onToggleKey(64));
    expect(t.snap().pianoSelection).toEqual([60, 67]);

    await t.hold([62, 65, 69]);
    expect(t.snap()).toMatchObject({ mode: "midi", pianoSelection: [], topSymbol: "Dm" });

    await act(() => t.store.onSetString(5, 3));
    expect(t.snap()).toMatchObject({ mode: "click", following: false, shownShape: [null, null, null, null, null, 3] });

    // The same notes played again take over again.
    await t.hold([]);
    await t.hold([62, 65, 69]);
    expect(t.snap()).toMatchObject({ mode: "midi", following: true });

    await act(() => t.store.onClear());
    expect(t.snap()).toMatchObject({ mode: "click", following: false, clickedShape: [null, null, null, null, null, null] });
  });

  it("piano mode with no keys left shows the clicked shape", async () => {
    const t = await setup();
    await act(() => t.store.onSetString(5, 0));
    await act(() => t.store.onToggleKey(60));
    await act(() => t.store.onToggleKey(60));
    expect(t.snap()).toMatchObject({ mode: "piano", following: false, shownNotes: [64] });
  });

  it.each([
    { index: -1, entry: 0 },
    { index: 6, entry: 0 },
    { index: 1.5, entry: 0 },
    { index: 0, entry: -1 },
    { index: 0, entry: 2.5 },
    { index: 0, entry: "X" },
  ])("ignores a board edit it cannot apply: string $index, entry $entry", async ({ index, entry }) => {
    const t = await setup();
    const before = t.snap();
    t.store.onSetString(index, entry as never);
    expect(t.snap()).toBe(before);
  });
});

describe("freeze", () => {
  it("keeps the frozen chord while notes change, and follows the held notes at once on unfreeze", async () => {
    const t = await setup();
    await t.hold([60, 64, 67]);
    await act(() => t.store.toggleFreeze());
    await t.hold([62, 65, 69]);
    expect(t.snap()).toMatchObject({ frozen: true, topSymbol: "C", rawHeldNotes: [62, 65, 69] });
    await act(() => t.store.toggleFreeze());
    expect(t.snap()).toMatchObject({ frozen: false, topSymbol: "Dm", mode: "midi" });
  });

  it("unfreezing with nothing held returns to the clicked shape at once", async () => {
    const t = await setup();
    await t.hold([60, 64, 67]);
    await act(() => t.store.toggleFreeze());
    await t.hold([]);
    vi.advanceTimersByTime(5000);
    expect(t.snap().topSymbol).toBe("C");
    await act(() => t.store.toggleFreeze());
    expect(t.snap()).toMatchObject({ liveNotes: null, following: false, shownNotes: [] });
  });

  it.each([
    { eventMeanwhile: false, mode: "click", following: false },
    { eventMeanwhile: true, mode: "midi", following: true },
  ])("freeze, click, unfreeze (held-notes event meanwhile: $eventMeanwhile)", async ({ eventMeanwhile, mode, following }) => {
    const t = await setup();
    await t.hold([60, 64, 67]);
    await act(() => t.store.toggleFreeze());
    await act(() => t.store.onSetString(5, 1));
    if (eventMeanwhile) await t.hold([60, 64, 67]);
    await act(() => t.store.toggleFreeze());
    expect(t.snap()).toMatchObject({ mode, following });
  });
});

describe("preview", () => {
  it("plays the board after clicks, capo and tuning changes", async () => {
    const t = await setup();
    for (let s = 0; s < 6; s++) t.store.onSetString(s, C_OPEN[s]);
    await flushPromises();
    expect(t.played().at(-1)).toEqual(C_OPEN_NOTES);

    await act(() => t.store.onCapoChange(2));
    expect(t.snap().clickedShape).toEqual(C_OPEN);
    expect(t.played().at(-1)).toEqual([50, 54, 57, 62, 66]);

    // Muting a string that sounded nothing still counts as a change.
    const count = t.played().length;
    await act(() => t.store.onSetString(0, null));
    expect(t.played()).toHaveLength(count + 1);

    await act(() => t.store.onClear());
    expect(t.played().at(-1)).toEqual([]);
    await act(() => t.store.onSetString(5, 0));

    await act(() => t.store.onTuningChange("dropD"));
    expect(t.snap().clickedShape).toEqual([null, null, null, null, null, null]);
    expect(t.played().at(-1)).toEqual([]);

    const before = t.played().length;
    await act(() => t.store.updateSettings({ flipStrings: true }));
    await act(() => t.store.setBoardView("piano"));
    expect(t.played()).toHaveLength(before);
  });

  it("plays nothing by itself in midi mode; Replay still plays", async () => {
    const t = await setup();
    await t.hold([60, 64, 67]);
    await act(() => t.store.onNext());
    await act(() => t.store.onCapoChange(1));
    await act(() => t.store.onTuningChange("dadgad"));
    expect(t.played()).toEqual([[]]);
    await act(() => t.store.onReplay());
    expect(t.played().at(-1)).toEqual(t.snap().shownNotes);
    expect(t.snap().shownNotes.length).toBeGreaterThan(0);
  });

  it("Replay sends nothing for an empty board", async () => {
    const t = await setup();
    await act(() => t.store.onReplay());
    expect(t.played()).toEqual([[]]);
  });

  it("plays the first voicing of piano keys, and each step of the cycler, wrapping both ways", async () => {
    const t = await setup();
    for (const key of [60, 64, 67]) t.store.onToggleKey(key);
    await flushPromises();
    const voicings = t.snap().voicings;
    expect(voicings.length).toBeGreaterThan(2);
    expect(t.snap().shownShape).toBe(voicings[0]);

    await act(() => t.store.onPrev());
    expect(t.snap().shownVoicingIndex).toBe(voicings.length - 1);
    expect(t.played().at(-1)).toEqual(t.snap().shownNotes);
    await act(() => t.store.onNext());
    expect(t.snap().shownVoicingIndex).toBe(0);
    expect(t.played().at(-1)).toEqual(t.snap().shownNotes);
    expect(t.snap().settings.cyclerHintDismissed).toBe(true);
  });
});

describe("recall", () => {
  it("puts an entry on the board at its voicing position, and ignores a shape of another length", async () => {
    const t = await setup();
    const entry: RecallEntry = { symbol: "C", shape: ["x", 3, 5, 5, 5, 3], notes: [48, 55, 60, 64, 67] };
    await act(() => t.store.onRecall(entry));
    const snap = t.snap();
    expect(snap).toMatchObject({ mode: "click", recalledNotes: entry.notes, clickedShape: entry.shape, topSymbol: "C" });
    expect(snap.voicings[snap.shownVoicingIndex]).toEqual(entry.shape);
    expect(t.played().at(-1)).toEqual(entry.notes);

    // Stepping through recalled voicings moves the clicked shape.
    await act(() => t.store.onNext());
    expect(t.snap().clickedShape).toEqual(snap.voicings[(snap.shownVoicingIndex + 1) % snap.voicings.length]);
    expect(t.snap().recalledNotes).toEqual(entry.notes);

    const before = t.snap();
    t.store.onRecall({ symbol: "C", shape: [0, 0, 0, 0], notes: [60] });
    expect(t.snap()).toBe(before);
  });

  it("Clear on an empty board also empties the recent chords", async () => {
    const t = await setup();
    for (let s = 0; s < 6; s++) t.store.onSetString(s, C_OPEN[s]);
    vi.advanceTimersByTime(600);
    expect(t.snap().recallList).toHaveLength(1);
    await act(() => t.store.onSetString(0, "x"));
    await act(() => t.store.onClear());
    expect(t.snap().recallList).toHaveLength(1);
    // A muted string is not an empty board.
    await act(() => t.store.onSetString(0, "x"));
    await act(() => t.store.onClear());
    expect(t.snap().recallList).toHaveLength(1);
    await act(() => t.store.onClear());
    expect(t.snap().recallList).toHaveLength(0);
  });
});

describe("recent-chords capture", () => {
  it("captures a chord that stands 600 ms, merging a chord built up within 4 s", async () => {
    const t = await setup();
    await t.hold([48, 55]);
    vi.advanceTimersByTime(599);
    expect(t.snap().recallList).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(t.snap().recallList.map((e) => e.symbol)).toEqual(["C5"]);
    await t.hold([48, 52, 55]);
    vi.advanceTimersByTime(600);
    expect(t.snap().recallList.map((e) => e.symbol)).toEqual(["C"]);
    expect(t.snap().recallList[0]).toMatchObject({ notes: t.snap().shownNotes, pitchClasses: [0, 4, 7] });

    // Thinned out shortly after it was captured: the fuller chord stays.
    vi.advanceTimersByTime(1400);
    await t.hold([48, 55]);
    vi.advanceTimersByTime(300 + 600);
    expect(t.snap().topSymbol).toBe("C5");
    expect(t.snap().recallList.map((e) => e.symbol)).toEqual(["C"]);
  });

  it("never captures a chord shown for less than 600 ms, nor a recalled chord", async () => {
    const t = await setup();
    await t.hold([48, 52, 55]);
    vi.advanceTimersByTime(599);
    await t.hold([50, 53, 57]);
    vi.advanceTimersByTime(599);
    await t.hold([52, 55, 59]);
    vi.advanceTimersByTime(600);
    expect(t.snap().recallList.map((e) => e.symbol)).toEqual(["Em"]);

    await act(() => t.store.onClear());
    await act(() => t.store.onRecall({ symbol: "C", shape: C_OPEN, notes: C_OPEN_NOTES }));
    vi.advanceTimersByTime(5000);
    expect(t.snap().recallList.map((e) => e.symbol)).toEqual(["Em"]);
    // Changing it afterwards is captured like any other change.
    await act(() => t.store.onSetString(5, 3));
    vi.advanceTimersByTime(600);
    expect(t.snap().recallList).toHaveLength(2);
  });
});

describe("tunings and selection", () => {
  it("saves custom tunings, selection and settings, and a new page finds them", async () => {
    const storage = new MemoryStorage();
    const t = await setup({ storage });
    const custom = { id: "custom-1", name: "Low", strings: [36, 43, 48, 53, 57, 62, 65] };
    await act(() => t.store.onSaveCustomTuning(custom));
    await act(() => t.store.onCapoChange(3));
    await act(() => t.store.updateSettings({ flipStrings: true }));
    expect(t.snap()).toMatchObject({ tuningId: "custom-1", tuningName: "Low", currentCustomTuning: custom });
    expect(t.snap().clickedShape).toHaveLength(7);

    const again = createAppStore({ storage, search: "" });
    stores.push(again);
    expect(again.getSnapshot()).toMatchObject({
      customTunings: [custom],
      tuningId: "custom-1",
      capo: 3,
      settings: { flipStrings: true, cyclerHintDismissed: false },
    });
    expect(again.getSnapshot().clickedShape).toHaveLength(7);
  });

  it("replaces an edited tuning in place and deletes tunings", async () => {
    const t = await setup();
    const a = { id: "custom-1", name: "A", strings: [40, 45, 50] };
    const b = { id: "custom-2", name: "B", strings: [40, 45, 50, 55] };
    await act(() => t.store.onSaveCustomTuning(a));
    await act(() => t.store.onSaveCustomTuning(b));
    await act(() => t.store.onSaveCustomTuning({ ...a, name: "A2" }));
    expect(t.snap().customTunings.map((x) => x.name)).toEqual(["A2", "B"]);
    expect(t.snap()).toMatchObject({ tuningId: "custom-1", clickedShape: [null, null, null] });

    await act(() => t.store.onSetString(0, 2));
    const shape = t.snap().clickedShape;
    await act(() => t.store.onDeleteCustomTuning("custom-2"));
    expect(t.snap()).toMatchObject({ tuningId: "custom-1" });
    expect(t.snap().clickedShape).toBe(shape);

    await act(() => t.store.onDeleteCustomTuning("custom-1"));
    expect(t.snap()).toMatchObject({ tuningId: "standard", customTunings: [], clickedShape: Array(6).fill(null) });
    expect(JSON.parse(t.storage!.getItem("plavo.selection.v1")!)).toEqual({ tuningId: "standard", capo: 0 });
    expect(JSON.parse(t.storage!.getItem("plavo.customTunings.v1")!)).toEqual([]);
  });

  it.each([
    { key: "plavo.selection.v1", text: '{"tuningId":"","capo":"2"}', tuning: "Standard (E A D G B E)", capo: 0 },
    { key: "plavo.selection.v1", text: '{"tuningId":"nope","capo":1.5}', tuning: "Standard (E A D G B E)", capo: 0 },
    { key: "plavo.selection.v1", text: "{broken", tuning: "Standard (E A D G B E)", capo: 0 },
    { key: "plavo.selection.v1", text: '{"tuningId":"ukuleleC","capo":2}', tuning: "Ukulele (G C E A)", capo: 2 },
    { key: "plavo.selection.v1", text: '{"tuningId":"constructor","capo":1}', tuning: "Standard (E A D G B E)", capo: 1 },
    { key: "plavo.selection.v1", text: '{"tuningId":"toString","capo":0}', tuning: "Standard (E A D G B E)", capo: 0 },
    { key: "plavo.selection.v1", text: '{"tuningId":"__proto__","capo":0}', tuning: "Standard (E A D G B E)", capo: 0 },
  ])("stored $text under $key loads as $tuning, capo $capo", async ({ key, text, tuning, capo }) => {
    const storage = new MemoryStorage();
    storage.setItem(key, text);
    const t = await setup({ storage });
    expect(t.snap()).toMatchObject({ tuningName: tuning, capo });
    expect(t.snap().clickedShape).toHaveLength(t.snap().tuning.strings.length);
    // Loading writes nothing back.
    expect(storage.getItem(key)).toBe(text);
  });

  it("a stored custom tuning a fretboard cannot use is dropped, and its selection shows standard", async () => {
    const storage = new MemoryStorage();
    storage.setItem("plavo.customTunings.v1", JSON.stringify([{ id: "custom-9", name: "Two", strings: [40, 45] }]));
    storage.setItem("plavo.selection.v1", JSON.stringify({ tuningId: "custom-9", capo: 0 }));
    const t = await setup({ storage });
    expect(t.snap()).toMatchObject({ customTunings: [], tuningName: "Standard (E A D G B E)" });
    expect(t.snap().clickedShape).toHaveLength(6);
  });

  it.each([
    { fields: { flipStrings: "yes" } },
    { fields: { flipStrings: null, cyclerHintDismissed: 0 } },
    { fields: "flipStrings" },
  ])("updateSettings leaves a setting alone when given $fields", async ({ fields }) => {
    const t = await setup();
    await act(() => t.store.updateSettings({ flipStrings: true, cyclerHintDismissed: true }));
    await act(() => t.store.updateSettings(fields as never));
    expect(t.snap().settings).toEqual({ flipStrings: true, cyclerHintDismissed: true });
    expect(JSON.parse(t.storage!.getItem("plavo.settings.v1")!)).toEqual({ flipStrings: true, cyclerHintDismissed: true });
    await act(() => t.store.updateSettings({ flipStrings: "no", cyclerHintDismissed: false } as never));
    expect(t.snap().settings).toEqual({ flipStrings: true, cyclerHintDismissed: false });
  });

  it("works without usable local storage: defaults, and saves are skipped", async () => {
    const t = await setup({ storage: throwingStorage });
    expect(t.snap()).toMatchObject({ tuningId: "standard", capo: 0, customTunings: [] });
    expect(() => {
      t.store.onCapoChange(2);
      t.store.updateSettings({ flipStrings: true });
      t.store.onSaveCustomTuning({ id: "custom-1", name: "A", strings: [40, 45, 50] });
    }).not.toThrow();
    expect(t.snap()).toMatchObject({ capo: 2, tuningId: "custom-1" });
  });
});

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
    const t = await setup({ native: { uiState: JSON.stringify({ recallStrip: { v: 1, recall: [grip], grip: null } }), hang: ["getUiState"] } });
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
    const store = createAppStore({ storage: null, search: "" });
    stores.push(store);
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
    const store = createAppStore({ storage: new MemoryStorage(), search: "" });
    stores.push(store);
    store.start();
    store.onSetString(5, 0);
    store.onToggleKey(60);
    store.onNext();
    store.updateSettings({ flipStrings: true });
    store.onReplay();
    store.armChordDrag({ left: 0, top: 0, width: 1, height: 1 });
    store.exportChord();
    store.exportSequence();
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
