// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { Piano, pianoRange } from "./Piano.tsx";
import { click, mount, type Mounted } from "./testing/index.ts";

const STANDARD = [40, 45, 50, 55, 59, 64];

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

describe("piano range", () => {
  it.each([
    { name: "standard", strings: STANDARD, capo: 0, low: 36, high: 83 },
    { name: "standard, capo 5", strings: STANDARD, capo: 5, low: 36, high: 95 },
    { name: "bass", strings: [28, 33, 38, 43], capo: 0, low: 24, high: 59 },
    { name: "ukulele (first string not the lowest)", strings: [67, 60, 64, 69], capo: 0, low: 60, high: 95 },
    { name: "open top string a B: 15 frets above ends on a B", strings: [48, 50, 56], capo: 0, low: 48, high: 71 },
  ])("$name spans $low to $high", ({ strings, capo, low, high }) => {
    expect(pianoRange({ tuning: { strings }, capo })).toEqual({ low, high });
  });
});

describe("piano keys", () => {
  function render(notes: number[], selection: number[], compact = false) {
    const onToggleKey = vi.fn<(n: number) => void>();
    mounted = mount(
      <Piano
        config={{ tuning: { strings: STANDARD }, capo: 0 }}
        notes={notes}
        selection={selection}
        compact={compact}
        onToggleKey={onToggleKey}
      />,
    );
    const key = (n: number) => mounted!.container.querySelector<HTMLElement>(`.key[data-midi="${n}"]`)!;
    return { key, onToggleKey };
  }

  it("places black keys centred on the white-key boundary, 62% of a white key wide", () => {
    const { key } = render([], []);
    // 28 white keys from C2 to B5; C#2 sits after 1 white key, F#3 after 7 + 4.
    const white = 100 / 28;
    for (const [note, below] of [
      [37, 1],
      [54, 11],
    ]) {
      const style = key(note).style;
      expect(parseFloat(style.width)).toBeCloseTo(white * 0.62, 6);
      expect(parseFloat(style.left) + parseFloat(style.width) / 2).toBeCloseTo((below / 28) * 100, 6);
    }
    expect(key(36).className).toBe("key is-white");
  });

  it("marks bass, lit and held keys with their labels and names the voicing", () => {
    const { key, onToggleKey } = render([48, 52, 55, 100], [52, 61]);
    expect(key(48).className).toBe("key is-white is-bass");
    expect(key(52).className).toBe("key is-white is-lit is-held");
    expect(key(61).className).toBe("key is-black is-held");
    expect(key(61).getAttribute("aria-pressed")).toBe("true");
    expect(key(61).getAttribute("aria-label")).toBe("C#4");
    expect([48, 52, 55, 61].map((n) => key(n).textContent)).toEqual(["C", "E", "G", "C#"]);
    expect(key(60).textContent).toBe("C4");
    expect(key(62).textContent).toBe("");
    expect(mounted!.container.querySelector(".piano")!.getAttribute("aria-label")).toBe(
      "Piano voicing: C3, E3, G3, E7. Click keys to build a chord.",
    );
    click(key(62));
    expect(onToggleKey).toHaveBeenCalledWith(62);
  });

  it("changes the keys' labels in place when the chord changes", () => {
    const { key } = render([48, 52, 55], []);
    const labels = [48, 52, 60, 61].map((n) => key(n).firstElementChild);
    const observer = new MutationObserver(() => {});
    observer.observe(mounted!.container, { childList: true, subtree: true });
    mounted!.rerender(
      <Piano
        config={{ tuning: { strings: STANDARD }, capo: 0 }}
        notes={[60, 64]}
        selection={[61]}
        compact={false}
        onToggleKey={() => {}}
      />,
    );
    // Only text nodes come and go: no key gains or loses an element.
    const elementsMoved = observer
      .takeRecords()
      .flatMap((r) => [...r.addedNodes, ...r.removedNodes])
      .filter((node) => node.nodeType === Node.ELEMENT_NODE);
    expect(elementsMoved).toEqual([]);
    expect([48, 52, 60, 61].map((n) => key(n).firstElementChild)).toEqual(labels);
    expect([48, 52, 60, 61].map((n) => [key(n).textContent, key(n).firstElementChild!.className])).toEqual([
      ["C3", "key-octave"],
      ["", "key-blank"],
      ["C", "key-label"],
      ["C#", "key-label"],
    ]);
  });

  it("drops the octave names in the compact layout and says when nothing sounds", () => {
    render([], [], true);
    expect(mounted!.container.querySelectorAll(".key-octave")).toHaveLength(0);
    expect(mounted!.container.querySelector(".piano")!.getAttribute("aria-label")).toBe(
      "Piano voicing: no notes. Click keys to build a chord.",
    );
    expect(mounted!.container.querySelector(".piano")!.className).toBe("piano is-interactive is-compact");
  });
});
