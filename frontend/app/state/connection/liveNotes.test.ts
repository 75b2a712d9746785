// @vitest-environment jsdom
// Held notes becoming live notes: the settler's timing, the first voicing of each chord, the freeze.
import { describe, expect, it, vi } from "vitest";
import { flushPromises } from "../../bridge/testing/index.ts";
import { setup, act, installStoreTestEnvironment } from "../testing/index.ts";

installStoreTestEnvironment();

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

  it("keeps the voicings of a chord played again instead of searching anew", async () => {
    const t = await setup();
    await t.hold([60, 64, 67]);
    const first = t.snap().liveVoicings;
    await t.hold([62, 65, 69]);
    await t.hold([60, 64, 67]);
    expect(t.snap().liveVoicings).toBe(first);
    await act(() => t.store.onCapoChange(1));
    expect(t.snap().liveVoicings).not.toBe(first);
  });

  it("uses frets up to 15 for live voicings even with 24 frets drawn", async () => {
    const t = await setup({ search: "?frets=24&m4l=1" });
    expect(t.snap()).toMatchObject({ fretCount: 24, compact: true });
    await t.hold([64, 68, 71]);
    const frets = t
      .snap()
      .liveVoicings.flat()
      .filter((f): f is number => typeof f === "number");
    expect(frets.length).toBeGreaterThan(0);
    expect(Math.max(...frets)).toBeLessThanOrEqual(15);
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
  ])(
    "freeze, click, unfreeze (held-notes event meanwhile: $eventMeanwhile)",
    async ({ eventMeanwhile, mode, following }) => {
      const t = await setup();
      await t.hold([60, 64, 67]);
      await act(() => t.store.toggleFreeze());
      await act(() => t.store.onSetString(5, 1));
      if (eventMeanwhile) await t.hold([60, 64, 67]);
      await act(() => t.store.toggleFreeze());
      expect(t.snap()).toMatchObject({ mode, following });
    },
  );
});
