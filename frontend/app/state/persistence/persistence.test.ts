import { describe, expect, it } from "vitest";
import {
  createUiStateWriter,
  readQuery,
  readRecallStrip,
  validateCustomTunings,
  validateRecallEntry,
  validateSelection,
  validateSettings,
} from "./persistence.ts";

describe("stored records", () => {
  it.each([
    { stored: undefined, expected: { tuningId: "standard", capo: 0 } },
    { stored: "text", expected: { tuningId: "standard", capo: 0 } },
    { stored: { tuningId: "", capo: "2" }, expected: { tuningId: "standard", capo: 0 } },
    { stored: { tuningId: "dropD", capo: 3 }, expected: { tuningId: "dropD", capo: 3 } },
    { stored: { tuningId: 7, capo: 2 }, expected: { tuningId: "standard", capo: 2 } },
    // A capo the fretboard would refuse falls back to none.
    { stored: { tuningId: "dadgad", capo: 1.5 }, expected: { tuningId: "dadgad", capo: 0 } },
    { stored: { tuningId: "dadgad", capo: -1 }, expected: { tuningId: "dadgad", capo: 0 } },
  ])("Selection $stored loads as $expected", ({ stored, expected }) => {
    expect(validateSelection(stored)).toEqual(expected);
  });

  it.each([
    { stored: undefined, expected: { flipStrings: false, cyclerHintDismissed: false } },
    { stored: [true], expected: { flipStrings: false, cyclerHintDismissed: false } },
    {
      stored: { flipStrings: "yes", cyclerHintDismissed: true },
      expected: { flipStrings: false, cyclerHintDismissed: true },
    },
    { stored: { flipStrings: true, extra: 1 }, expected: { flipStrings: true, cyclerHintDismissed: false } },
  ])("Settings $stored loads as $expected", ({ stored, expected }) => {
    expect(validateSettings(stored)).toEqual(expected);
  });

  it("keeps the usable custom tunings in order and drops the rest one by one", () => {
    const good1 = { id: "custom-1", name: "Low", strings: [38, 45, 50, 55, 59, 64] };
    const good2 = { id: "custom-2", name: "Three", strings: [0, 64, 127], extra: "dropped" };
    const stored = [
      good1,
      null,
      "custom-3",
      { id: 4, name: "n", strings: [40, 45, 50] },
      { id: "a", name: "no strings" },
      { id: "b", name: "too few", strings: [40, 45] },
      { id: "c", name: "too many", strings: [1, 2, 3, 4, 5, 6, 7, 8, 9] },
      { id: "d", name: "out of range", strings: [40, 45, 128] },
      { id: "e", name: "fraction", strings: [40, 45.5, 50] },
      { id: "f", name: "text", strings: [40, "A2", 50] },
      good2,
    ];
    expect(validateCustomTunings(stored)).toEqual([good1, { id: "custom-2", name: "Three", strings: [0, 64, 127] }]);
    expect(validateCustomTunings({ 0: good1 })).toEqual([]);
  });
});

describe("recent-chord entries", () => {
  const entry = { symbol: "C", shape: ["x", 3, 2, 0, 1, null], notes: [48, 52, 55, 60] };

  it.each([
    { value: entry, valid: true },
    { value: { ...entry, symbol: "" }, valid: true },
    { value: { ...entry, shape: ["x", 2.5, 2, 0, 1, 0] }, valid: false },
    { value: { ...entry, shape: ["x", -1, 2, 0, 1, 0] }, valid: false },
    { value: { ...entry, shape: ["X", 3, 2, 0, 1, 0] }, valid: false },
    { value: { ...entry, shape: [] }, valid: false },
    { value: { ...entry, notes: [48, "52"] }, valid: false },
    { value: { ...entry, notes: "48" }, valid: false },
    { value: { ...entry, symbol: null }, valid: false },
    { value: [entry], valid: false },
  ])("$value valid: $valid", ({ value, valid }) => {
    expect(validateRecallEntry(value) !== null).toBe(valid);
  });

  it("keeps exactly the three fields", () => {
    expect(validateRecallEntry({ ...entry, pitchClasses: [0], settledAt: 5, x: 1 })).toEqual(entry);
  });

  it("restores version 1 only, dropping bad entries and an invalid grip", () => {
    const bad = { ...entry, shape: ["x", 2.5] };
    expect(readRecallStrip({ v: 1, recall: [bad, entry], grip: bad })).toEqual({ recall: [entry], grip: null });
    expect(readRecallStrip({ v: 2, recall: [entry], grip: entry })).toBeNull();
    expect(readRecallStrip({ v: 1, recall: {}, grip: entry })).toBeNull();
    expect(readRecallStrip(undefined)).toBeNull();
  });

  it("keeps the newest four of a longer stored list", () => {
    const list = [1, 2, 3, 4, 5, 6].map((n) => ({ ...entry, symbol: String(n) }));
    expect(readRecallStrip({ v: 1, recall: list, grip: null })!.recall.map((e) => e.symbol)).toEqual([
      "3",
      "4",
      "5",
      "6",
    ]);
  });
});

describe("page address", () => {
  it.each([
    { search: "", compact: false, frets: 15 },
    { search: "?m4l=1&frets=24", compact: true, frets: 24 },
    { search: "?m4l=true&frets=3", compact: false, frets: 3 },
    { search: "?frets=2", compact: false, frets: 15 },
    { search: "?frets=25", compact: false, frets: 15 },
    { search: "?frets=7.5", compact: false, frets: 15 },
    { search: "?frets=", compact: false, frets: 15 },
    { search: "?frets=abc", compact: false, frets: 15 },
  ])("$search", ({ search, compact, frets }) => {
    expect(readQuery(search)).toEqual({ compact, fretCount: frets });
  });
});

describe("UI-state writes", () => {
  function fakeUiState(initial: string | null) {
    let text = initial;
    const writes: string[] = [];
    return {
      writes,
      get text() {
        return text;
      },
      access: {
        // Answers come later, as from the host.
        loadUiState: () => new Promise<string | null>((resolve) => setTimeout(() => resolve(text), 1)),
        saveUiState: (next: string) =>
          new Promise<void>((resolve) =>
            setTimeout(() => {
              text = next;
              writes.push(next);
              resolve();
            }, 1),
          ),
      },
    };
  }

  it("applies writes one after the other so none loses another's key", async () => {
    const host = fakeUiState('{"foreign":{"a":1}}');
    const writer = createUiStateWriter(host.access);
    void writer.write("settings", { flipStrings: true, cyclerHintDismissed: true });
    await writer.write("recallStrip", { v: 1, recall: [], grip: null });
    expect(JSON.parse(host.text!)).toEqual({
      foreign: { a: 1 },
      settings: { flipStrings: true, cyclerHintDismissed: true },
      recallStrip: { v: 1, recall: [], grip: null },
    });
  });

  it.each([
    { stored: null, key: "settings", result: '{"settings":1}' },
    { stored: "[1,2]", key: "settings", result: '{"settings":1}' },
    { stored: "not json", key: "settings", result: "not json" },
    { stored: "not json", key: "recallStrip", result: '{"recallStrip":1}' },
  ])("a $key write over $stored leaves $result", async ({ stored, key, result }) => {
    const host = fakeUiState(stored);
    await createUiStateWriter(host.access).write(key, 1);
    expect(host.text).toBe(result);
  });
});
