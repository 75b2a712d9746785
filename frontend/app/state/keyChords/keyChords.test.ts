// @vitest-environment jsdom
// The "Key chords" palette inside the store: its setting, the key it is in
// and what that key does to the recall, and a chip put on the board.
import { describe, expect, it, vi } from "vitest";
import { CAPTURE_DELAY_MS, type RecallEntry } from "../index.ts";
import { validateSettings } from "../persistence/index.ts";
import { act, installStoreTestEnvironment, setup } from "../testing/index.ts";
import { leastMovingVoicing } from "./keyChordsActions.ts";

installStoreTestEnvironment();

// Barre chords as captured: Am F C G opens on Am, so its key is A minor.
const STRIP: RecallEntry[] = [
  { symbol: "Am", shape: [5, 7, 7, 5, 5, 5], notes: [45, 52, 57, 60, 64, 69] },
  { symbol: "F", shape: [1, 3, 3, 2, 1, 1], notes: [41, 48, 53, 57, 60, 65] },
  { symbol: "C", shape: ["x", 3, 5, 5, 5, 3], notes: [48, 55, 60, 64, 67] },
  { symbol: "G", shape: [3, 5, 5, 4, 3, 3], notes: [43, 50, 55, 59, 62, 67] },
];
const withStrip = (recall: RecallEntry[] = STRIP) => ({
  native: { uiState: JSON.stringify({ recallStrip: { v: 1, recall, grip: null } }) },
});
const C_MAJOR = { tonic: 0, mode: "major" } as const;

describe("the palette's setting", () => {
  it.each([
    [{ keyChordsOpen: true }, true],
    [{ keyChordsOpen: false }, false],
    [{ keyChordsOpen: "yes" }, false],
    [{}, false],
  ])("%j reads as open %s", (stored, open) => {
    expect(validateSettings(stored).keyChordsOpen === true).toBe(open);
    expect("keyChordsOpen" in validateSettings(stored)).toBe(open);
  });

  it("is written only while open, so closing it leaves the records of old", async () => {
    const { store, native, storage } = await setup({ native: { uiState: "{}" } });
    await act(() => store.updateSettings({ keyChordsOpen: true }));
    expect(storage!.getItem("plavo.settings.v1")).toBe(
      '{"flipStrings":false,"cyclerHintDismissed":false,"keyChordsOpen":true}',
    );
    expect(JSON.parse(native.uiState).settings.keyChordsOpen).toBe(true);
    await act(() => store.updateSettings({ keyChordsOpen: false }));
    expect(storage!.getItem("plavo.settings.v1")).toBe('{"flipStrings":false,"cyclerHintDismissed":false}');
    expect(JSON.parse(native.uiState).settings).toEqual({ flipStrings: false, cyclerHintDismissed: false });
  });
});

describe("the palette's key", () => {
  it("is the recall's estimate under Auto, or the key chosen, which also numbers the recall", async () => {
    const { store, snap } = await setup(withStrip());
    expect(snap().keyPalette).toBeNull();
    await act(() => store.updateSettings({ keyChordsOpen: true }));
    expect(snap().keyPalette).toMatchObject({ chosen: null, key: { tonic: 9, mode: "minor" }, lastSymbol: "G" });
    expect(snap().keyPalette!.chords.map((c) => c.symbol)).toEqual(["Am", "Bdim", "C", "Dm", "E", "F", "G#dim", "G"]);
    // After G, the natural minor's VII: C usually, Am sometimes.
    expect(snap().keyPalette!.next.map((c) => `${c.symbol} ${c.tier}`)).toEqual(["C usually", "Am sometimes"]);
    expect(snap().progression).toMatchObject({ keyLabel: "in A minor", numerals: ["i", "VI", "III", "VII"] });

    await act(() => store.setPaletteKey(C_MAJOR));
    expect(snap().progression).toMatchObject({ keyLabel: "in C major", numerals: ["vi", "IV", "I", "V"] });
    expect(snap().keyPalette!.next.map((c) => c.symbol)).toEqual(["C", "F", "Am", "Dm", "Em"]);
    await act(() => store.setPaletteSevenths(true));
    expect(snap().keyPalette!.chords.map((c) => c.symbol)).toEqual([
      "Cmaj7",
      "Dm7",
      "Em7",
      "Fmaj7",
      "G7",
      "Am7",
      "Bm7b5",
    ]);

    // Closed, the recall reads its own key again; opened, the chosen key is back.
    await act(() => store.updateSettings({ keyChordsOpen: false }));
    expect(snap().progression.keyLabel).toBe("in A minor");
    await act(() => store.updateSettings({ keyChordsOpen: true }));
    expect(snap().progression.keyLabel).toBe("in C major");
    await act(() => store.setPaletteKey(null));
    expect(snap().progression.keyLabel).toBe("in A minor");
  });

  it("names a chosen key as its signature does, and ignores what is no key", async () => {
    const { store, snap } = await setup(withStrip());
    await act(() => store.updateSettings({ keyChordsOpen: true }));
    await act(() => store.setPaletteKey({ tonic: 1, mode: "major" }));
    expect(snap().progression.keyLabel).toBe("in Db major");
    for (const bad of [
      { tonic: 12, mode: "major" },
      { tonic: 1.5, mode: "minor" },
      { tonic: 0, mode: "dorian" },
    ]) {
      await act(() => store.setPaletteKey(bad as never));
      expect(snap().paletteKey).toEqual({ tonic: 1, mode: "major" });
    }
  });

  it("has no key, chords or ranking without chords to estimate from", async () => {
    const { store, snap } = await setup();
    await act(() => store.updateSettings({ keyChordsOpen: true }));
    expect(snap().keyPalette).toMatchObject({ key: null, chords: [], next: [], lastSymbol: "" });
  });

  it("is not shown in the compact layout", async () => {
    const { store, snap } = await setup({ ...withStrip(), search: "?m4l=1" });
    await act(() => store.updateSettings({ keyChordsOpen: true }));
    expect(snap().keyPalette).toBeNull();
  });
});

describe("a chip", () => {
  it("puts its chord on the board as the piano does: named, voiced, played and captured", async () => {
    const { store, snap, played } = await setup(withStrip());
    await act(() => store.onKeyChord([57, 60, 64]));
    expect(snap()).toMatchObject({
      mode: "piano",
      pianoSelection: [57, 60, 64],
      topSymbol: "Am",
      shownVoicingIndex: 0,
    });
    expect(snap().shownShape).toEqual(snap().liveVoicings[0]);
    expect(played().at(-1)).toEqual(snap().shownNotes);
    await act(() => vi.advanceTimersByTime(CAPTURE_DELAY_MS));
    expect(snap().recallList.at(-1)).toMatchObject({ symbol: "Am", notes: snap().shownNotes });
  });

  it("plays the chord again when it is already on the board", async () => {
    const { store, native } = await setup();
    await act(() => store.onKeyChord([48, 52, 55]));
    const before = native.callsOf("sendNotes").length;
    await act(() => store.onKeyChord([48, 52, 55]));
    expect(native.callsOf("sendNotes").length).toBe(before + 1);
  });

  it("with Smooth on takes the voicing that moves least from the recall's last chord", async () => {
    // The last chord is the open G (320003) once voice-led.
    const { store, snap, played } = await setup(withStrip());
    await act(() => store.updateSettings({ smoothVoicings: true }));
    const last = snap().progression.chipEntries.at(-1)!.shape;
    await act(() => store.onKeyChord([48, 52, 55]));
    const voicings = snap().liveVoicings;
    const best = leastMovingVoicing(voicings, last);
    expect(best).toBeGreaterThan(0); // not merely the first voicing
    expect(snap().shownVoicingIndex).toBe(best);
    expect(snap().shownShape).toEqual(voicings[best]);
    // One preview, of that voicing.
    expect(played().at(-1)).toEqual(snap().shownNotes);
    // A piano key afterwards starts again from the first voicing.
    await act(() => store.onToggleKey(60));
    expect(snap().shownVoicingIndex).toBe(0);
  });

  it("ignores a list that holds no notes", async () => {
    const { store, snap } = await setup();
    for (const bad of [[], [NaN], "C" as never]) {
      await act(() => store.onKeyChord(bad));
      expect(snap().mode).toBe("click");
    }
  });
});

describe("leastMovingVoicing", () => {
  it.each<[string, (number | "x")[][], (number | "x" | null)[], number]>([
    [
      "the nearest shape",
      [
        [3, 2, 0, 0, 0, 3],
        ["x", 3, 2, 0, 1, 0],
      ],
      ["x", 3, 2, 0, 1, 1],
      1,
    ],
    [
      "the earlier of equal moves",
      [
        [0, 2, 2, 0, 0, 0],
        [0, 2, 2, 0, 0, 0],
      ],
      [0, 2, 2, 0, 0, 0],
      0,
    ],
    ["the first of no voicings", [], ["x", 3, 2, 0, 1, 0], 0],
  ])("%s", (_name, voicings, from, index) => {
    expect(leastMovingVoicing(voicings, from)).toBe(index);
  });
});
