// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { RecallStrip } from "./RecallStrip.tsx";
import { SmoothToggle, RecallKey } from "./ProgressionMarks.tsx";
import { click, mount, type Mounted } from "./testing/index.ts";

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

const entries = [{ symbol: "C" }, { symbol: "G7/F" }, { symbol: "Am" }];

function texts(selector: string): string[] {
  return [...mounted!.container.querySelectorAll(selector)].map((e) => e.textContent ?? "");
}

describe("RecallStrip with the progression's marks", () => {
  it("draws each numeral beside its chip, outside the chip's name", () => {
    mounted = mount(<RecallStrip recall={entries} numerals={["I", "V7/F", ""]} onRecall={() => {}} />);
    expect(texts(".recall-chip")).toEqual(["C", "G7/F", "Am"]);
    const slots = [...mounted.container.querySelectorAll(".recall-slot")];
    expect(slots.map((slot) => slot.querySelector(".recall-numeral")?.textContent ?? null)).toEqual([
      "I",
      "V7/F",
      null,
    ]);
  });

  it("marks the chips that moved", () => {
    mounted = mount(<RecallStrip recall={entries} moved={[false, true, false]} onRecall={() => {}} />);
    const chips = [...mounted.container.querySelectorAll(".recall-chip")];
    expect(chips.map((chip) => chip.classList.contains("is-moved"))).toEqual([false, true, false]);
  });

  it("shows the key and the toggle after the chips, and neither on an empty strip", () => {
    const extras = (
      <>
        <RecallKey label="in C major" />
        <SmoothToggle on={false} onToggle={() => {}} />
      </>
    );
    mounted = mount(
      <RecallStrip recall={entries} onRecall={() => {}}>
        {extras}
      </RecallStrip>,
    );
    expect(texts(".recall-key")).toEqual(["in C major"]);
    expect(texts(".recall-smooth")).toEqual(["Smooth"]);
    mounted.rerender(
      <RecallStrip recall={[]} onRecall={() => {}}>
        {extras}
      </RecallStrip>,
    );
    expect(texts(".recall-strip > *")).toEqual(["recent chords appear here"]);
  });

  it("keeps its tools at the end of the row, with or without chips", () => {
    const tools = <span className="tool">Key chords</span>;
    mounted = mount(<RecallStrip recall={[]} onRecall={() => {}} tools={tools} />);
    expect(texts(".recall-strip > *")).toEqual(["recent chords appear here", "Key chords"]);
    mounted.rerender(<RecallStrip recall={entries.slice(0, 1)} onRecall={() => {}} tools={tools} />);
    expect(texts(".recall-strip > *")).toEqual(["C", "Key chords"]);
  });

  it("shows no key label without a key", () => {
    mounted = mount(
      <RecallStrip recall={entries} onRecall={() => {}}>
        <RecallKey label="" />
      </RecallStrip>,
    );
    expect(mounted.container.querySelector(".recall-key")).toBeNull();
  });

  it("reports the toggle's state and presses", () => {
    let presses = 0;
    mounted = mount(<SmoothToggle on={true} onToggle={() => presses++} />);
    const toggle = mounted.container.querySelector<HTMLElement>(".recall-smooth")!;
    expect(toggle.getAttribute("aria-pressed")).toBe("true");
    expect(toggle.classList.contains("is-on")).toBe(true);
    click(toggle);
    expect(presses).toBe(1);
  });
});
