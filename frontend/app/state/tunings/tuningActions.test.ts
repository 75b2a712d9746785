// @vitest-environment jsdom
// Tunings, capo, custom tunings and settings, and what local storage keeps of them.
import { describe, expect, it } from "vitest";
import { createAppStore } from "../index.ts";
import { MemoryStorage, act, setup, throwingStorage, track, installStoreTestEnvironment } from "../testing/index.ts";

installStoreTestEnvironment();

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
    track(again);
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
    {
      key: "plavo.selection.v1",
      text: '{"tuningId":"constructor","capo":1}',
      tuning: "Standard (E A D G B E)",
      capo: 1,
    },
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
    expect(JSON.parse(t.storage!.getItem("plavo.settings.v1")!)).toEqual({
      flipStrings: true,
      cyclerHintDismissed: true,
    });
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
