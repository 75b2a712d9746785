// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { useState } from "react";
import { Fretboard, type BoardConfig, type BoardEntry } from "./Fretboard.tsx";
import { click, focus, mount, pressKey, type Mounted } from "./testing/index.ts";

const STANDARD: BoardConfig = { tuning: { strings: [40, 45, 50, 55, 59, 64] }, capo: 0 };

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

/** A board wired to its own shape, as the state container would. */
function Harness({
  config = STANDARD,
  fretCount = 15,
  flip = false,
  mirror = false,
  initial,
}: {
  config?: BoardConfig;
  fretCount?: number;
  flip?: boolean;
  mirror?: boolean;
  initial?: BoardEntry[];
}) {
  const [shape, setShape] = useState<BoardEntry[]>(initial ?? config.tuning.strings.map(() => null));
  return (
    <Fretboard
      config={config}
      shape={shape}
      fretCount={fretCount}
      flip={flip}
      mirror={mirror}
      onSetString={(s, entry) => setShape((old) => old.map((e, i) => (i === s ? entry : e)))}
    />
  );
}

const cell = (s: number, f: number) =>
  mounted!.container.querySelector<HTMLButtonElement>(`.fret-cell[data-s="${s}"][data-f="${f}"]`)!;
const focused = () => {
  const el = document.activeElement as HTMLElement;
  return [Number(el.dataset.s), Number(el.dataset.f)];
};
const tokenOf = (s: number, f: number) => cell(s, f).querySelector(".token")!;

describe("fretboard keyboard model", () => {
  it("keeps exactly one cell in the tab order, starting at the top row's open cell", () => {
    mounted = mount(<Harness />);
    const tabbable = mounted.container.querySelectorAll('.fret-cell[tabindex="0"]');
    expect(tabbable).toHaveLength(1);
    expect(tabbable[0].getAttribute("data-s")).toBe("5");
    expect(tabbable[0].getAttribute("data-f")).toBe("0");
  });

  it.each([
    // start [string, fret], keys, end [string, fret]; top row is string 5 (flip off)
    { start: [5, 0], keys: ["ArrowUp", "ArrowLeft"], end: [5, 0] },
    { start: [5, 0], keys: ["ArrowDown", "ArrowDown", "ArrowRight"], end: [3, 1] },
    { start: [0, 3], keys: ["ArrowDown"], end: [0, 3] },
    { start: [2, 15], keys: ["ArrowRight"], end: [2, 15] },
    { start: [2, 7], keys: ["Home"], end: [2, 0] },
    { start: [2, 7], keys: ["End"], end: [2, 15] },
  ])("moves $keys from $start to $end without wrapping", ({ start, keys, end }) => {
    mounted = mount(<Harness />);
    focus(cell(start[0], start[1]));
    for (const key of keys) expect(pressKey(document.activeElement!, key)).toBe(false);
    expect(focused()).toEqual(end);
    expect(cell(end[0], end[1]).tabIndex).toBe(0);
    expect(mounted.container.querySelectorAll('.fret-cell[tabindex="0"]')).toHaveLength(1);
  });

  it("walks the display rows bottom-up when the strings are flipped", () => {
    mounted = mount(<Harness flip />);
    const first = mounted.container.querySelector<HTMLButtonElement>('.fret-cell[tabindex="0"]')!;
    expect(first.dataset.s).toBe("0");
    focus(first);
    pressKey(first, "ArrowDown");
    expect(focused()).toEqual([1, 0]);
  });

  it("mutes the focused row's string with x, whatever it held, and keeps the focus", () => {
    mounted = mount(<Harness initial={[null, 3, 2, 0, 1, 0]} />);
    focus(cell(1, 8));
    expect(pressKey(cell(1, 8), "X")).toBe(true);
    expect(tokenOf(1, 0).className).toContain("is-muted");
    expect(tokenOf(1, 3).className).toContain("is-empty");
    expect(focused()).toEqual([1, 8]);
    pressKey(cell(1, 8), "q");
    expect(tokenOf(1, 0).textContent).toBe("✕");
  });

  it("pulls the focus position back when the board shrinks", () => {
    mounted = mount(<Harness fretCount={15} />);
    focus(cell(0, 15));
    mounted.rerender(<Harness config={{ tuning: { strings: [28, 33, 38, 43] }, capo: 0 }} fretCount={5} />);
    const tabbable = mounted.container.querySelectorAll<HTMLElement>('.fret-cell[tabindex="0"]');
    expect(tabbable).toHaveLength(1);
    expect(tabbable[0].dataset.f).toBe("5");
  });
});

describe("fretboard cells", () => {
  it("cycles an open cell through open, muted and off, and opens a fretted string", () => {
    mounted = mount(<Harness />);
    const seen: string[] = [];
    for (let i = 0; i < 3; i++) {
      click(cell(5, 0));
      seen.push(tokenOf(5, 0).textContent ?? "");
    }
    expect(seen).toEqual(["E", "✕", ""]);
    click(cell(5, 4));
    click(cell(5, 0));
    expect(tokenOf(5, 0).textContent).toBe("E");
    expect(tokenOf(5, 4).className).toContain("is-empty");
  });

  it("releases a pressed fret and moves a press along the string", () => {
    mounted = mount(<Harness />);
    click(cell(2, 3));
    click(cell(2, 5));
    expect(cell(2, 3).getAttribute("aria-pressed")).toBe("false");
    expect(cell(2, 5).getAttribute("aria-pressed")).toBe("true");
    click(cell(2, 5));
    expect(mounted.container.querySelectorAll('[aria-pressed="true"]')).toHaveLength(0);
  });

  it("labels strings from the top: string 1 on top, string 6 at the bottom", () => {
    mounted = mount(<Harness initial={[0, null, null, null, null, "x"]} />);
    const labels = [...mounted.container.querySelectorAll(".string-label")].map((l) => l.textContent);
    expect(labels).toEqual(["E", "B", "G", "D", "A", "E"]);
    expect(cell(5, 0).getAttribute("aria-label")).toBe("String 1 E: muted. Activates open, then muted, then off.");
    expect(cell(0, 0).getAttribute("aria-label")).toBe("bass: String 6 E: open. Activates open, then muted, then off.");
    expect(cell(0, 2).getAttribute("aria-label")).toBe("String 6 E, fret 2");
  });

  it("gives the bass to the lower string when two strings sound the same note", () => {
    // A string at fret 0 (45) and low E at fret 5 (45).
    mounted = mount(<Harness initial={[5, 0, null, null, null, null]} />);
    expect(tokenOf(0, 5).className).toContain("is-bass");
    expect(tokenOf(0, 5).getAttribute("title")).toBe("bass: A");
    expect(cell(0, 5).querySelector(".bass-caret")?.textContent).toBe("▾");
    expect(tokenOf(1, 0).className).toContain("is-lit");
  });

  it("names strings with the capo and counts frets and markers from it", () => {
    mounted = mount(<Harness config={{ tuning: STANDARD.tuning, capo: 5 }} />);
    const nums = [...mounted.container.querySelectorAll(".fret-num")];
    expect(nums.map((n) => n.textContent)).toEqual(Array.from({ length: 15 }, (_, i) => String(i + 1)));
    const markers = nums.filter((n) => n.classList.contains("is-marker")).map((n) => n.textContent);
    expect(markers).toEqual(["3", "5", "7", "9", "12", "15"]);
    expect(mounted.container.querySelectorAll(".fret-marker-dot.is-double")).toHaveLength(1);
    const labels = [...mounted.container.querySelectorAll(".string-label")].map((l) => l.textContent);
    expect(labels).toEqual(["A", "E", "C", "G", "D", "A"]);
  });
});

describe("left-handed board", () => {
  it.each([
    // start [string, fret], keys, end [string, fret]: left on screen is towards the higher frets
    { start: [5, 0], keys: ["ArrowLeft", "ArrowLeft"], end: [5, 2] },
    { start: [5, 3], keys: ["ArrowRight"], end: [5, 2] },
    { start: [5, 0], keys: ["ArrowRight"], end: [5, 0] },
    { start: [2, 15], keys: ["ArrowLeft"], end: [2, 15] },
    { start: [2, 7], keys: ["Home"], end: [2, 0] },
    { start: [2, 7], keys: ["End"], end: [2, 15] },
    { start: [5, 4], keys: ["ArrowDown"], end: [4, 4] },
  ])("moves $keys from $start to $end", ({ start, keys, end }) => {
    mounted = mount(<Harness mirror />);
    focus(cell(start[0], start[1]));
    for (const key of keys) expect(pressKey(document.activeElement!, key)).toBe(false);
    expect(focused()).toEqual(end);
  });

  it("marks the board mirrored and keeps rows, labels, names and cell order", () => {
    mounted = mount(<Harness mirror initial={[0, 3, 2, 0, 1, 0]} />);
    expect(mounted.container.querySelector(".board")!.className).toBe("board is-mirrored");
    const labels = [...mounted.container.querySelectorAll(".string-label")].map((l) => l.textContent);
    expect(labels).toEqual(["E", "B", "G", "D", "A", "E"]);
    expect(cell(1, 3).getAttribute("aria-label")).toBe("String 5 A, fret 3, C");
    const firstCells = [...mounted.container.querySelectorAll<HTMLElement>(".fret-cell")].slice(0, 3);
    expect(firstCells.map((c) => c.dataset.f)).toEqual(["0", "1", "2"]);
  });

  it("draws an unmirrored board without the mark", () => {
    mounted = mount(<Harness />);
    expect(mounted.container.querySelector(".board")!.className).toBe("board");
  });
});
