// @vitest-environment jsdom
// What an update sets off: the preview and the capture into the recall.
import { describe, expect, it, vi } from "vitest";
import { flushPromises } from "../bridge/testing/index.ts";
import { C_OPEN, C_OPEN_NOTES, setup, act, installStoreTestEnvironment } from "./testing/index.ts";

installStoreTestEnvironment();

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
