// @vitest-environment jsdom
// A chord clicked in at a musician's pace, or stepped through its voicings,
// leaves one entry in the recall.
import { describe, expect, it, vi } from "vitest";
import { act, installStoreTestEnvironment, setup } from "../testing/index.ts";

installStoreTestEnvironment();

describe("capturing one entry per chord", () => {
  it("keeps one entry for an open C built fret by fret at 1.3 s a fret", async () => {
    const t = await setup();
    const openC = ["x", 3, 2, 0, 1, 0] as const;
    for (const [s, entry] of openC.entries()) {
      await act(() => t.store.onSetString(s, entry));
      vi.advanceTimersByTime(1300);
    }
    expect(t.snap().recallList.map((e) => e.symbol)).toEqual(["C"]);
    expect(t.snap().recallList[0].notes).toEqual([48, 52, 55, 60, 64]);
  });

  it("keeps one entry while the voicing cycler steps through a held chord", async () => {
    const t = await setup();
    await t.hold([48, 52, 55]);
    vi.advanceTimersByTime(700);
    const captured = t.snap().recallList;
    expect(captured.map((e) => e.symbol)).toEqual(["C"]);
    await act(() => t.store.onNext());
    vi.advanceTimersByTime(5000);
    expect(t.snap().recallList.map((e) => e.symbol)).toEqual(["C"]);
    expect(t.snap().recallList[0].shape).toEqual(t.snap().shownShape);
  });
});
