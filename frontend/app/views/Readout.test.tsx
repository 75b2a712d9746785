// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { Readout } from "./Readout.tsx";
import { chordBoxText, fitAlternatives, percent, readoutChips, type MatchView } from "./readoutText.ts";
import { mount, type Mounted } from "./testing/index.ts";

function match(symbol: string, fields: Partial<MatchView> = {}): MatchView {
  return {
    symbol,
    fullName: "major",
    rootName: symbol.slice(0, 1),
    bassName: symbol.slice(0, 1),
    isSlash: false,
    exact: true,
    confidence: 1,
    missing: [],
    extra: [],
    aliases: [],
    ...fields,
  };
}

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

describe("alternatives that fit the readout row", () => {
  it.each([
    {
      name: "seven two-character symbols all fit (56 each)",
      chips: [],
      alts: ["C6", "C7", "Em", "Am", "G6", "D7", "F6"].map((s) => match(s)),
      fit: 7,
    },
    {
      // Chips 72 + 79 + 93 = 244; each alternative 34 + 11*5 + 7*9 = 152:
      // 244+152+80, 396+152+80, 548+152+80 fit; the last needs 700+152 = 852 > 840.
      name: "chips take their share of the budget",
      chips: ["bass E", "partial", "missing G"],
      alts: [1, 2, 3, 4].map((i) => match(`Cmaj${i}`, { aliases: ["Xmaj7/E"] })),
      fit: 3,
    },
    {
      // Each alt is 34+11*3+7*26 = 249: 249, 498, 747 with 80 reserve 827 fits, then 996 > 840.
      name: "long alias texts cut the list",
      chips: [],
      alts: [1, 2, 3, 4, 5].map((i) => match(`Am${i}`, { aliases: ["Cmaj6/A", "Fmaj9 (no R)", "D"] })),
      fit: 3,
    },
    {
      // The chip is 660: 660+56+80 fits; the last gives 716+56 = 772 ≤ 840, though 772+80 would not.
      name: "the last alternative needs no room for the more item",
      chips: ["x".repeat(90)],
      alts: [match("C6"), match("C7")],
      fit: 2,
    },
    {
      name: "an alternative that overflows even without reserve is left out",
      chips: ["x".repeat(111)],
      alts: [match("C6")],
      fit: 0,
    },
  ])("$name", ({ chips, alts, fit }) => {
    const chipList = chips.map((text) => ({ kind: "also" as const, text }));
    expect(fitAlternatives(chipList, alts)).toBe(fit);
  });
});

describe("readout row", () => {
  it("shows the chips in capitals in their order, then the alternatives and the more item", () => {
    const first = match("C/E", {
      isSlash: true,
      bassName: "E",
      exact: false,
      missing: ["G"],
      extra: ["Bb"],
      aliases: ["Em#5"],
    });
    const alts = [1, 2, 3, 4, 5, 6].map((i) =>
      match(`Am${i}`, { aliases: ["Cmaj6/A", "Fmaj9 (no R)", "D"], confidence: 0.5, missing: ["E"] }),
    );
    mounted = mount(<Readout analysis={{ pitchClasses: [0, 4], matches: [first, ...alts] }} />);
    const row = mounted.container.querySelector(".readout-row")!;
    const chips = [...row.querySelectorAll(".chip")];
    expect(chips.map((c) => c.textContent)).toEqual(["BASS E", "PARTIAL", "MISSING G", "ADDED Bb", "ALSO Em#5"]);
    expect(chips.map((c) => c.className)).toEqual([
      "chip is-slash",
      "chip",
      "chip is-missing",
      "chip is-extra",
      "chip",
    ]);
    const shown = fitAlternatives(readoutChips(first), alts);
    const items = [...row.querySelectorAll(".alt-item")];
    expect(items).toHaveLength(shown + 1);
    expect(items[0].querySelector(".alt-aliases")!.textContent).toBe("= Cmaj6/A, Fmaj9 (no R), D");
    expect(items[0].getAttribute("title")).toBe("confidence 50% · missing E");
    const more = items.at(-1)!;
    expect(more.className).toContain("alt-more");
    expect(more.textContent).toBe(`+${6 - shown} more`);
    expect(more.getAttribute("title")).toBe(
      alts
        .slice(shown)
        .map((a) => a.symbol)
        .join(", "),
    );
  });

  it("stays empty without a match", () => {
    mounted = mount(<Readout analysis={{ pitchClasses: [0, 4], matches: [] }} />);
    expect(mounted.container.querySelector(".readout-row")!.childElementCount).toBe(0);
  });
});

describe("chord box texts", () => {
  it.each([
    { analysis: null, box: { symbol: "—", name: "Click a fret or play MIDI", empty: true } },
    {
      analysis: { pitchClasses: [0, 4], matches: [] },
      box: { symbol: "C E", name: "keep adding notes", empty: false },
    },
    {
      analysis: { pitchClasses: [0, 4, 7], matches: [match("C/E", { isSlash: true, rootName: "C", bassName: "E" })] },
      box: { symbol: "C/E", name: "major · C over E", empty: false },
    },
  ])("$box.symbol", ({ analysis, box }) => {
    expect(chordBoxText(analysis)).toEqual(box);
  });

  it.each([
    [0.85, 85],
    [2 / 3, 67],
    [0.285, 29],
    [0.125, 13],
    [1, 100],
  ])("confidence %d shows %d%%", (confidence, pct) => {
    expect(percent(confidence)).toBe(pct);
  });
});
