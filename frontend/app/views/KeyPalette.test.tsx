// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { KeyChordsToggle, KeyPalette, type KeyPaletteProps } from "./KeyPalette.tsx";
import { click, mount, type Mounted } from "./testing/index.ts";

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

const A_MINOR_CHORDS = [
  { numeral: "i", symbol: "Am", notes: [57, 60, 64] },
  { numeral: "V", symbol: "E", notes: [52, 56, 59] },
  { numeral: "VII", symbol: "G", notes: [55, 59, 62], mark: "natural minor" },
];

function props(over: Partial<KeyPaletteProps> = {}): KeyPaletteProps {
  return {
    keys: [
      { value: "0 major", name: "C major" },
      { value: "9 minor", name: "A minor" },
    ],
    chosen: "auto",
    hasKey: true,
    chords: A_MINOR_CHORDS,
    sevenths: false,
    lastSymbol: "G",
    next: [
      { numeral: "III", symbol: "C", notes: [48, 52, 55], tier: "usually" },
      { numeral: "i", symbol: "Am", notes: [57, 60, 64], tier: "sometimes" },
    ],
    onChooseKey: () => {},
    onToggleSevenths: () => {},
    onChord: () => {},
    ...over,
  };
}

const rows = () => [...mounted!.container.querySelectorAll(".key-palette-row")];
const buttons = (row: Element) => [...row.querySelectorAll<HTMLButtonElement>(".key-chip")];

describe("KeyPalette", () => {
  it("draws a chip per chord, numeral over symbol, marked and named for the keyboard", () => {
    const played: number[][] = [];
    mounted = mount(<KeyPalette {...props({ onChord: (notes) => played.push([...notes]) })} />);
    const chips = buttons(rows()[0]);
    expect(chips.map((c) => [c.firstChild!.textContent, c.lastChild!.textContent])).toEqual([
      ["i", "Am"],
      ["V", "E"],
      ["VII", "G"],
    ]);
    expect(chips.map((c) => c.tagName)).toEqual(["BUTTON", "BUTTON", "BUTTON"]);
    expect(chips[2].getAttribute("aria-label")).toBe("G (VII), natural minor");
    expect(chips[2].className).toBe("key-chip is-marked");
    click(chips[1]);
    expect(played).toEqual([[52, 56, 59]]);
  });

  it("marks what follows the last chord by tier, in its name and title", () => {
    mounted = mount(<KeyPalette {...props()} />);
    expect(rows()[1].querySelector(".key-palette-label")!.textContent).toBe("after G");
    const next = buttons(rows()[1]);
    expect(next.map((c) => [c.className, c.title, c.getAttribute("aria-label")])).toEqual([
      ["key-chip is-usually", "Usually follows G", "C (III), usually follows G"],
      ["key-chip is-sometimes", "Sometimes follows G", "Am (i), sometimes follows G"],
    ]);
  });

  it.each<[string, Partial<KeyPaletteProps>, string, string]>([
    ["no key", { hasKey: false, chords: [] }, "Play or add two chords to find the key", ""],
    ["no recent chord", { lastSymbol: "", next: [] }, "", "add a chord to see what usually follows it"],
    ["a last chord outside the key", { lastSymbol: "Bb", next: [] }, "", "nothing in this key usually follows Bb"],
  ])("says so with %s", (_name, over, first, second) => {
    mounted = mount(<KeyPalette {...props(over)} />);
    expect(rows()[0].querySelector(".key-palette-hint")?.textContent ?? "").toBe(first);
    expect(rows()[1].textContent).toBe(second);
  });

  it("offers Auto and the keys, and reports a choice and the 7ths toggle", () => {
    const chosen: string[] = [];
    let toggles = 0;
    mounted = mount(
      <KeyPalette
        {...props({
          chosen: "9 minor",
          sevenths: true,
          onChooseKey: (v) => chosen.push(v),
          onToggleSevenths: () => toggles++,
        })}
      />,
    );
    const select = mounted.container.querySelector<HTMLSelectElement>(".key-picker")!;
    expect([...select.options].map((o) => o.text)).toEqual(["Auto", "C major", "A minor"]);
    expect(select.value).toBe("9 minor");
    select.value = "auto";
    select.dispatchEvent(new Event("change", { bubbles: true }));
    expect(chosen).toEqual(["auto"]);
    const sevenths = mounted.container.querySelector<HTMLElement>(".key-sevenths")!;
    expect(sevenths.getAttribute("aria-pressed")).toBe("true");
    click(sevenths);
    expect(toggles).toBe(1);
  });
});

describe("KeyChordsToggle", () => {
  it("reports its state and presses", () => {
    let presses = 0;
    mounted = mount(<KeyChordsToggle open={false} onToggle={() => presses++} />);
    const toggle = mounted.container.querySelector<HTMLElement>(".key-chords-toggle")!;
    expect([toggle.textContent, toggle.getAttribute("aria-pressed")]).toEqual(["Key chords", "false"]);
    click(toggle);
    expect(presses).toBe(1);
  });
});
