// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { defaultTuning, makeFretboard, makeTuning, pitchClass, shapeNotes } from "../../../engine/index.ts";
import { setJuceLibraryLoader } from "../../bridge/index.ts";
import {
  fakeLibraryLoader,
  flushPromises,
  installFakeNative,
  uninstallFakeNative,
} from "../../bridge/testing/index.ts";
import { capoSuggestionsFor, revoiceForCapo } from "./capoChoice.ts";
import { createAppStore, type AppStore, type BoardShape, type RecallEntry } from "../index.ts";

const standard = defaultTuning();
const entry = (symbol: string, shape: BoardShape): RecallEntry => ({
  symbol,
  shape,
  notes: shapeNotes(makeFretboard(standard, 0), shape),
});
// Barre chords at the first fret: with the capo at 1 they become open E, A, Em, A7 shapes
// (and with the capo at 3 open D, G, Dm, G7, which take more fingers).
const STRIP = [
  entry("F", [1, 3, 3, 2, 1, 1]),
  entry("Bb", ["x", 1, 3, 3, 3, 1]),
  entry("Fm", [1, 3, 3, 1, 1, 1]),
  entry("Bb7", ["x", 1, 3, 1, 3, 1]),
];
const pcs = (notes: readonly number[]) => [...new Set(notes.map(pitchClass))].sort((a, b) => a - b);

describe("capo choice", () => {
  it("offers the three best capos and remembers them while the chords stay", () => {
    const first = capoSuggestionsFor(standard, STRIP);
    expect(first.map((s) => [s.capo, s.openCount])).toEqual([
      [1, 4],
      [3, 4],
      [6, 2],
    ]);
    expect(capoSuggestionsFor(standard, [...STRIP])).toBe(first);
    expect(capoSuggestionsFor(standard, STRIP.slice(1))).not.toBe(first);
  });

  it("re-voices every chord to the suggested shape, sounding its pitch classes under the new capo", () => {
    for (const suggestion of capoSuggestionsFor(standard, STRIP)) {
      const revoiced = revoiceForCapo(standard, STRIP, suggestion);
      const config = makeFretboard(standard, suggestion.capo);
      revoiced.forEach((chord, i) => {
        expect(chord.symbol).toBe(STRIP[i].symbol);
        expect(chord.shape).toEqual(suggestion.chords[i].shape);
        expect(chord.notes).toEqual(shapeNotes(config, chord.shape));
        expect(pcs(chord.notes)).toEqual(pcs(STRIP[i].notes));
      });
    }
  });

  it("leaves a chord without a shape, or with a shape for another tuning, as it was", () => {
    const [best] = capoSuggestionsFor(standard, STRIP);
    const noShape = { ...best, chords: best.chords.map((c, i) => (i === 0 ? { ...c, shape: null } : c)) };
    expect(revoiceForCapo(standard, STRIP, noShape)[0]).toBe(STRIP[0]);
    const bass = makeTuning("bass", "Bass", ["E1", "A1", "D2", "G2"]);
    expect(revoiceForCapo(bass, STRIP, best)[1]).toBe(STRIP[1]);
  });
});

describe("choosing a capo in the store", () => {
  let store: AppStore;
  beforeEach(() => {
    vi.useFakeTimers();
    setJuceLibraryLoader(fakeLibraryLoader());
  });
  afterEach(() => {
    store.stop();
    uninstallFakeNative();
    setJuceLibraryLoader(null);
    vi.useRealTimers();
  });

  async function restoredStore(): Promise<AppStore> {
    const saved = STRIP.map(({ symbol, shape, notes }) => ({ symbol, shape, notes }));
    installFakeNative({ uiState: JSON.stringify({ recallStrip: { v: 1, recall: saved, grip: saved[1] } }) });
    store = createAppStore({ storage: null, search: "" });
    store.start();
    await flushPromises();
    expect(store.getSnapshot().recallList).toHaveLength(4);
    return store;
  }

  it("opens and dismisses the list without changing anything else", async () => {
    await restoredStore();
    const before = store.getSnapshot();
    store.setCapoListOpen(true);
    expect(store.getSnapshot().capoListOpen).toBe(true);
    store.setCapoListOpen(false);
    const after = store.getSnapshot();
    expect(after.capoListOpen).toBe(false);
    expect(after.capo).toBe(before.capo);
    expect(after.recallList).toBe(before.recallList);
    expect(after.shownShape).toEqual(before.shownShape);
  });

  it("sets the capo, re-voices the strip, moves the recalled chord with it and captures nothing new", async () => {
    await restoredStore();
    store.setCapoListOpen(true);
    store.onChooseCapo(1);
    const snap = store.getSnapshot();
    expect(snap.capo).toBe(1);
    expect(snap.capoListOpen).toBe(false);
    expect(snap.recallList.map((e) => e.shape)).toEqual([
      [0, 2, 2, 1, 0, 0],
      ["x", 0, 2, 2, 2, 0],
      [0, 2, 2, 0, 0, 0],
      ["x", 0, 2, 0, 2, 0],
    ]);
    snap.recallList.forEach((chord, i) => expect(pcs(chord.notes)).toEqual(pcs(STRIP[i].notes)));
    // The Bb on the board (the restored grip) now shows its open A shape.
    expect(snap.shownShape).toEqual(["x", 0, 2, 2, 2, 0]);
    expect(snap.topSymbol).toBe("Bb");
    vi.advanceTimersByTime(5000);
    await flushPromises();
    expect(store.getSnapshot().recallList.map((e) => e.symbol)).toEqual(["F", "Bb", "Fm", "Bb7"]);
  });

  it("ignores a capo the list did not offer", async () => {
    await restoredStore();
    const before = store.getSnapshot();
    store.onChooseCapo(4);
    expect(store.getSnapshot().capo).toBe(before.capo);
    expect(store.getSnapshot().recallList).toBe(before.recallList);
  });
});
