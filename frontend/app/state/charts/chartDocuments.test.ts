// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { flushPromises } from "../../bridge/testing/index.ts";
import { act, C_OPEN, installStoreTestEnvironment, setup } from "../testing/index.ts";
import type { BoardEntry } from "../types.ts";
import { boardChart, recallChart } from "./chartDocuments.ts";

installStoreTestEnvironment();

async function play(t: Awaited<ReturnType<typeof setup>>, shape: readonly BoardEntry[]): Promise<void> {
  for (const [s, entry] of shape.entries()) await act(() => t.store.onSetString(s, entry));
  vi.advanceTimersByTime(700);
}

const defines = (text: string) => text.split("\n").filter((line) => line.startsWith("{define:"));
const noteNames = (svg: string) => [...svg.matchAll(/font-size="10"[^>]*>([^<]*)</g)].map((m) => m[1]);
const fromBase64 = (text: unknown) =>
  new TextDecoder().decode(Uint8Array.from(atob(String(text)), (c) => c.charCodeAt(0)));

describe("the chord chart of the board", () => {
  it("is the shown voicing's diagram and ChordPro, named like its MIDI file", async () => {
    const t = await setup();
    expect(boardChart(t.snap())).toBeNull();
    await play(t, C_OPEN);
    const chart = boardChart(t.snap())!;
    expect(chart.label).toBe("C");
    expect(defines(chart.chordPro)).toEqual(["{define: C base-fret 1 frets x 3 2 0 1 0}"]);
    expect(chart.svg).toContain("<title>C</title>");
    expect(noteNames(chart.svg)).toEqual(["C", "E", "G", "C", "E"]);
  });

  it("follows the left-handed setting; its ChordPro stays lowest string first", async () => {
    const t = await setup();
    await act(() => t.store.updateSettings({ leftHanded: true }));
    await play(t, C_OPEN);
    const chart = boardChart(t.snap())!;
    expect(noteNames(chart.svg)).toEqual(["E", "C", "G", "E", "C"]);
    expect(defines(chart.chordPro)).toEqual(["{define: C base-fret 1 frets x 3 2 0 1 0}"]);
  });

  it("goes to the host as the bytes of the form chosen", async () => {
    const t = await setup();
    await play(t, C_OPEN);
    for (const format of ["svg", "cho"] as const) t.store.exportBoardChart(format);
    await flushPromises();
    const calls = t.native.callsOf("exportFile");
    expect(calls.map(([, label, format]) => [label, format])).toEqual([
      ["C", "svg"],
      ["C", "cho"],
    ]);
    expect(fromBase64(calls[0][0])).toBe(boardChart(t.snap())!.svg);
    expect(fromBase64(calls[1][0])).toBe(boardChart(t.snap())!.chordPro);
  });

  it("offers nothing to the host when its PNG cannot be drawn", async () => {
    const t = await setup();
    await play(t, C_OPEN);
    t.store.exportBoardChart("png");
    await flushPromises();
    expect(t.native.callsOf("exportFile")).toEqual([]);
  });
});

describe("the chord chart of the recall", () => {
  it("charts the chips' chords in order with their numerals and the key", async () => {
    const t = await setup();
    expect(recallChart(t.snap())).toBeNull();
    await play(t, C_OPEN);
    await play(t, ["x", 0, 2, 2, 1, 0]);
    await play(t, [1, 3, 3, 2, 1, 1]);
    const s = t.snap();
    expect(s.recallList.map((e) => e.symbol)).toEqual(["C", "Am", "F"]);
    const chart = recallChart(s)!;
    expect(chart.label).toBe("C_Am_F");
    expect(chart.chordPro.split("\n").at(-2)).toBe("[C] [Am] [F]");
    expect(defines(chart.chordPro)).toHaveLength(3);
    expect(s.progression.keyLabel).toBe("in C major");
    expect(chart.chordPro).toContain("{key: C}");
    expect(chart.svg).toContain("Key: C major");
    for (const numeral of s.progression.numerals) expect(chart.svg).toContain(`>${numeral}</text>`);
  });

  it("leaves out a chord whose shape is for another number of strings", async () => {
    const t = await setup();
    await play(t, C_OPEN);
    await act(() => t.store.onTuningChange("bassStandard"));
    expect(recallChart(t.snap())).toBeNull();
  });
});
