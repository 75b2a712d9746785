// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { StatusBar, type StatusBarProps } from "./StatusBar.tsx";
import { click, mount, type Mounted } from "./testing/index.ts";

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

const C_MAJOR = {
  pitchClasses: [0, 4, 7],
  matches: [
    {
      symbol: "C",
      fullName: "major",
      rootName: "C",
      bassName: "C",
      isSlash: false,
      exact: true,
      confidence: 1,
      missing: [],
      extra: [],
      aliases: [],
    },
  ],
};

function render(props: Partial<StatusBarProps> = {}) {
  const all: StatusBarProps = {
    analysis: C_MAJOR,
    tuningName: "Drop D (D A D G B E)",
    capo: 0,
    liveHost: true,
    compact: false,
    frozen: false,
    voicingCount: 8,
    voicingIndex: 2,
    hintDismissed: false,
    settingsOpen: false,
    tuningPanelOpen: false,
    boardView: "guitar",
    onToggleFreeze: vi.fn(),
    onPrev: vi.fn(),
    onNext: vi.fn(),
    onDismissHint: vi.fn(),
    onToggleSettings: vi.fn(),
    onToggleTuningPanel: vi.fn(),
    onBoardView: vi.fn(),
    onAddChord: vi.fn(),
    ...props,
  };
  mounted = mount(<StatusBar {...all} />);
  const q = (sel: string) => mounted!.container.querySelector<HTMLElement>(sel);
  const classes = (sel: string) => [...q(sel)!.children].map((c) => c.className.split(" ")[0]);
  return { props: all, q, classes };
}

describe("status bar", () => {
  it.each([
    { frozen: false, text: "Freeze", title: "Freeze the shown shape while MIDI plays" },
    { frozen: true, text: "Frozen", title: "Unfreeze — resume following live MIDI" },
  ])("labels the freeze button $text", ({ frozen, text, title }) => {
    const { q, props } = render({ frozen });
    const button = q(".freeze-btn")!;
    expect(button.textContent).toBe(text);
    expect(button.title).toBe(title);
    expect(button.getAttribute("aria-pressed")).toBe(String(frozen));
    expect(button.classList.contains("is-frozen")).toBe(frozen);
    click(button);
    expect(props.onToggleFreeze).toHaveBeenCalledTimes(1);
  });

  it("puts the context, freeze, cycler and gear in order in the normal layout", () => {
    const { q, classes, props } = render();
    expect(classes(".sb-context")).toEqual([
      "sb-field",
      "sb-field",
      "sb-midi",
      "freeze-btn",
      "voicing-cycler",
      "settings-gear",
    ]);
    expect(q(".sb-context")!.textContent).toContain("KeyC");
    expect(q(".voicing-cycler-count")!.textContent).toBe("3/8");
    expect(q(".voicing-cycler-hint")!.textContent).toBe("8 shapes for this chord — try ‹ ›");
    click(q('[aria-label="Previous voicing"]')!);
    click(q(".voicing-cycler-hint")!);
    expect(props.onPrev).toHaveBeenCalledTimes(1);
    expect(props.onDismissHint).toHaveBeenCalledTimes(1);
    expect(q(".sb-conf")!.title).toBe("confidence 100%");
  });

  it("keeps the compact action group and drops meter and context", () => {
    const { q, classes } = render({ compact: true, capo: 3 });
    expect(classes(".sb-actions")).toEqual([
      "track-btn",
      "mode-toggle",
      "freeze-btn",
      "voicing-cycler",
      "settings-gear",
      "track-btn",
    ]);
    expect(q(".tuning-chip")!.textContent).toBe("Drop D (D A D G B E) +3");
    expect(q(".tuning-chip")!.title).toBe("Tuning & capo");
    expect(q(".add-chord")!.title).toBe("Add this chord to the selected Session clip slot");
    expect(q(".sb-conf")).toBeNull();
    expect(q(".sb-context")).toBeNull();
  });

  it("fades a new symbol in again on the same element, and leaves a repeated one alone", () => {
    const { q, props } = render();
    const symbol = q(".sb-symbol")!;
    const A_MINOR = { ...C_MAJOR, matches: [{ ...C_MAJOR.matches[0], symbol: "Am", rootName: "A" }] };
    const classes: string[] = [symbol.className];
    for (const analysis of [A_MINOR, A_MINOR, C_MAJOR, { pitchClasses: [], matches: [] }]) {
      mounted!.rerender(<StatusBar {...props} analysis={analysis} />);
      classes.push(q(".sb-symbol")!.className);
    }
    expect(q(".sb-symbol")).toBe(symbol);
    expect(classes).toEqual([
      "sb-symbol",
      "sb-symbol is-again",
      "sb-symbol is-again",
      "sb-symbol",
      "sb-symbol is-again",
    ]);
    expect(symbol.textContent).toBe("—");
  });

  it("shows no live controls stand-alone, no cycler for one voicing, and the empty box", () => {
    const { q } = render({ liveHost: false, voicingCount: 1, analysis: { pitchClasses: [], matches: [] } });
    expect(q(".freeze-btn")).toBeNull();
    expect(q(".voicing-cycler")).toBeNull();
    expect(q(".sb-midi")!.title).toBe("No MIDI host");
    expect(q(".sb-midi")!.classList.contains("is-live")).toBe(false);
    expect(q(".sb-chord")!.className).toBe("sb-chord is-empty");
    expect(q(".sb-symbol")!.textContent).toBe("—");
    expect(q(".sb-conf")).toBeNull();
    expect(q(".sb-context")!.textContent).toContain("Key—");
  });
});

describe("icon-only controls", () => {
  it.each([false, true])("each explains itself on hover (compact %s)", (compact) => {
    render({ compact });
    const iconOnly = [...mounted!.container.querySelectorAll<HTMLElement>("button, [role=button]")].filter(
      (el) => (el.textContent ?? "").trim() !== "" && !/[a-z]/i.test(el.textContent ?? ""),
    );
    expect(iconOnly.length).toBeGreaterThan(0);
    expect(iconOnly.filter((el) => !el.title).map((el) => el.getAttribute("aria-label"))).toEqual([]);
  });
});
