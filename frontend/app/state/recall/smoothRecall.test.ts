// @vitest-environment jsdom
// The recall's "Smooth" setting inside the store: persistence, what the chips
// recall, and what the recall gestures send.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setJuceLibraryLoader } from "../../bridge/index.ts";
import {
  fakeLibraryLoader,
  flushPromises,
  installFakeNative,
  uninstallFakeNative,
  type FakeNative,
} from "../../bridge/testing/index.ts";
import { createAppStore, type AppStore, type RecallEntry } from "../index.ts";

// Barre chords as captured; voice-led, they become the open C, G, Am and the small F.
const STRIP: RecallEntry[] = [
  { symbol: "C", shape: ["x", 3, 5, 5, 5, 3], notes: [48, 55, 60, 64, 67] },
  { symbol: "G", shape: [3, 5, 5, 4, 3, 3], notes: [43, 50, 55, 59, 62, 67] },
  { symbol: "Am", shape: [5, 7, 7, 5, 5, 5], notes: [45, 52, 57, 60, 64, 69] },
  { symbol: "F", shape: [1, 3, 3, 2, 1, 1], notes: [41, 48, 53, 57, 60, 65] },
];
const STORED_PAYLOAD = [4, ...STRIP.flatMap((e) => [e.notes.length, ...e.notes])];
const LED_SHAPES = [
  ["x", 3, 2, 0, 1, 0],
  [3, 2, 0, 0, 0, 3],
  ["x", 0, 2, 2, 1, 0],
  ["x", "x", 3, 2, 1, 1],
];
const LED_PAYLOAD = [4, 5, 48, 52, 55, 60, 64, 6, 43, 47, 50, 55, 59, 67, 5, 45, 52, 57, 60, 64, 4, 53, 57, 60, 65];

let stores: AppStore[] = [];

async function start(uiState: object = {}): Promise<{ store: AppStore; native: FakeNative }> {
  const native = installFakeNative({ uiState: JSON.stringify(uiState) });
  const store = createAppStore({ storage: window.localStorage, search: "" });
  stores.push(store);
  store.start();
  await flushPromises();
  return { store, native };
}

const withRecall = { recallStrip: { v: 1, recall: STRIP, grip: null } };
const savedSettings = (native: FakeNative) => JSON.parse(native.uiState).settings;
const localSettings = () => JSON.parse(window.localStorage.getItem("plavo.settings.v1")!);

beforeEach(() => {
  vi.useFakeTimers();
  setJuceLibraryLoader(fakeLibraryLoader());
  window.localStorage.clear();
});

afterEach(() => {
  for (const store of stores) store.stop();
  stores = [];
  uninstallFakeNative();
  setJuceLibraryLoader(null);
  vi.useRealTimers();
  window.localStorage.clear();
});

describe("Smooth", () => {
  it("is off by default and kept, while on, in local storage and the UI state's settings", async () => {
    const { store, native } = await start();
    expect(store.getSnapshot().settings.smoothVoicings).toBeUndefined();

    store.updateSettings({ smoothVoicings: true });
    await flushPromises();
    expect(localSettings()).toEqual({ flipStrings: false, cyclerHintDismissed: false, smoothVoicings: true });
    expect(savedSettings(native)).toEqual({ flipStrings: false, cyclerHintDismissed: false, smoothVoicings: true });

    // Off again: the records are the two-field ones once more.
    store.updateSettings({ smoothVoicings: false });
    await flushPromises();
    expect(JSON.parse(window.localStorage.getItem("plavo.settings.v1")!)).toStrictEqual({
      flipStrings: false,
      cyclerHintDismissed: false,
    });
    expect(savedSettings(native)).toStrictEqual({ flipStrings: false, cyclerHintDismissed: false });
  });

  it.each<[string, object, unknown, boolean]>([
    [
      "a local record that has it on",
      {},
      { flipStrings: false, cyclerHintDismissed: false, smoothVoicings: true },
      true,
    ],
    ["a UI state that has it on over a local record without it", { settings: { smoothVoicings: true } }, {}, true],
    [
      "a UI state that lacks it over a local record that has it",
      { settings: { flipStrings: true } },
      { smoothVoicings: true },
      false,
    ],
    ["a value that is not a boolean", {}, { smoothVoicings: "yes" }, false],
  ])("loads from %s", async (_name, uiState, local, on) => {
    window.localStorage.setItem("plavo.settings.v1", JSON.stringify(local));
    const { store } = await start(uiState);
    expect(store.getSnapshot().settings.smoothVoicings === true).toBe(on);
  });

  it("leaves the other settings alone, and they leave it alone", async () => {
    const { store } = await start();
    store.updateSettings({ smoothVoicings: true });
    store.updateSettings({ flipStrings: true });
    store.updateSettings({ smoothVoicings: "no" } as never);
    expect(store.getSnapshot().settings).toEqual({
      flipStrings: true,
      cyclerHintDismissed: false,
      smoothVoicings: true,
    });
  });
});

describe("the strip with Smooth", () => {
  it("off: the chips recall, and the sequence sends, the stored chords", async () => {
    const { store, native } = await start(withRecall);
    const snap = store.getSnapshot();
    expect(snap.progression.chipEntries).toBe(snap.recallList);
    expect(snap.progression.moved).toEqual([false, false, false, false]);
    expect(snap.recallPayload).toEqual(STORED_PAYLOAD);
    store.exportRecall();
    await flushPromises();
    expect(native.callsOf("exportMidiSeq")).toEqual([[STORED_PAYLOAD, "C_G_Am_F"]]);
  });

  it("shows the key and the numerals of the stored chords either way", async () => {
    const { store } = await start(withRecall);
    expect(store.getSnapshot().progression).toMatchObject({ keyLabel: "in C major", numerals: ["I", "V", "vi", "IV"] });
    store.updateSettings({ smoothVoicings: true });
    expect(store.getSnapshot().progression).toMatchObject({ keyLabel: "in C major", numerals: ["I", "V", "vi", "IV"] });
  });

  it("on: the sequence gestures send the voice-led notes in strip order, under the same label", async () => {
    const { store, native } = await start(withRecall);
    store.updateSettings({ smoothVoicings: true });
    const snap = store.getSnapshot();
    expect(snap.progression.chipEntries.map((e) => e.shape)).toEqual(LED_SHAPES);
    expect(snap.progression.moved).toEqual([true, true, true, true]);
    expect(snap.recallPayload).toEqual(LED_PAYLOAD);
    const rect = { left: 1, top: 2, width: 3, height: 4 };
    store.armRecallDrag(rect);
    store.beginRecallDrag();
    store.exportRecall();
    await flushPromises();
    expect(native.callsOf("armDragSeq")).toEqual([[LED_PAYLOAD, "C_G_Am_F", 1, 2, 3, 4]]);
    expect(native.callsOf("beginDragSeq")).toEqual([[LED_PAYLOAD, "C_G_Am_F"]]);
    expect(native.callsOf("exportMidiSeq")).toEqual([[LED_PAYLOAD, "C_G_Am_F"]]);
    // The stored list itself is unchanged, and so is what the project saves.
    expect(snap.recallList.map((e) => e.shape)).toEqual(STRIP.map((e) => e.shape));
  });

  it("on: a chip puts its voice-led shape on the board and is not captured again", async () => {
    const { store } = await start(withRecall);
    store.updateSettings({ smoothVoicings: true });
    store.onRecall(store.getSnapshot().progression.chipEntries[3]);
    expect(store.getSnapshot()).toMatchObject({
      mode: "click",
      shownShape: ["x", "x", 3, 2, 1, 1],
      shownNotes: [53, 57, 60, 65],
      topSymbol: "F",
    });
    vi.advanceTimersByTime(5000);
    await flushPromises();
    expect(store.getSnapshot().recallList).toHaveLength(4);
  });
});
