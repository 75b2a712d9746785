// @vitest-environment jsdom
// What the board holds: frets, piano keys and midi taking turns, and chords of the recall put back.
import { describe, expect, it, vi } from "vitest";
import { type RecallEntry } from "../index.ts";
import { C_OPEN, setup, act, installStoreTestEnvironment } from "../testing/index.ts";

installStoreTestEnvironment();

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
    expect(t.snap()).toMatchObject({
      mode: "click",
      following: false,
      clickedShape: [null, null, null, null, null, null],
    });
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

describe("recall", () => {
  it("puts an entry on the board at its voicing position, and ignores a shape of another length", async () => {
    const t = await setup();
    const entry: RecallEntry = { symbol: "C", shape: ["x", 3, 5, 5, 5, 3], notes: [48, 55, 60, 64, 67] };
    await act(() => t.store.onRecall(entry));
    const snap = t.snap();
    expect(snap).toMatchObject({
      mode: "click",
      recalledNotes: entry.notes,
      clickedShape: entry.shape,
      topSymbol: "C",
    });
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
