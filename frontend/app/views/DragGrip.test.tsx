// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act } from "react";
import { DragGrip, type DragGripProps } from "./DragGrip.tsx";
import { CapoStepper, Transport, type TuningControlsProps } from "./Controls.tsx";
import { click, mount, type Mounted } from "./testing/index.ts";

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

/** Under a page-drag host: the URI the native side answered the latest arming with, or null. */
interface PageDrag {
  prepared: string | null;
}

function grip(shownNotes: number[], recallCount: number, windowsHost = true, pageDrag: PageDrag | null = null) {
  const calls: string[] = [];
  const log = (name: string) => () => calls.push(name);
  const props: DragGripProps = {
    shownNotes,
    recallCount,
    windowsHost,
    armChordDrag: log("armDrag"),
    beginChordDrag: log("beginDrag"),
    exportChord: log("exportMidi"),
    armRecallDrag: log("armDragSeq"),
    beginRecallDrag: log("beginDragSeq"),
    exportRecall: log("exportMidiSeq"),
    disarmDrag: log("disarmDrag"),
    exportBoardChart: (format) => calls.push(`exportBoardChart ${format}`),
    exportRecallChart: (format) => calls.push(`exportRecallChart ${format}`),
    armDiagramDrag: log("armDragFile"),
    beginDiagramDrag: log("beginDragFile"),
    pageDrag: pageDrag !== null,
    preparedDragFile: () => pageDrag?.prepared ?? null,
  };
  mounted = mount(<DragGrip {...props} />);
  const container = mounted.container;
  return { calls, container, q: (sel: string) => container.querySelector<HTMLElement>(sel) };
}

function pointer(target: Element, type: string, x: number, y: number, buttons = 1): void {
  act(() => {
    target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y, buttons }));
  });
}

/** Press at (10, 10), move by (dx, dy) with the button held, release, then the click that follows. */
function pressMoveRelease(target: Element, dx: number, dy: number): void {
  pointer(target, "pointerdown", 10, 10);
  pointer(target, "pointermove", 10 + dx, 10 + dy);
  pointer(target, "pointerup", 10 + dx, 10 + dy, 0);
  click(target);
}

/** The engine's drag from the element is over. */
function dragEnd(target: Element): void {
  act(() => {
    target.dispatchEvent(new Event("dragend", { bubbles: true }));
  });
}

/** A drag the engine starts on the element; what the page put into its data. */
function dragStart(target: Element): { prevented: boolean; data: Map<string, string>; effectAllowed: string } {
  const data = new Map<string, string>();
  const transfer = {
    effectAllowed: "uninitialized",
    setData: (type: string, value: string) => void data.set(type, value),
  };
  const event = new Event("dragstart", { bubbles: true, cancelable: true });
  Object.defineProperty(event, "dataTransfer", { value: transfer });
  act(() => {
    target.dispatchEvent(event);
  });
  return { prevented: event.defaultPrevented, data, effectAllowed: transfer.effectAllowed };
}

describe("drag grip", () => {
  it.each<[number[], number, string | null]>([
    [[], 0, null],
    [[48, 52, 55], 0, "⣿|⤓|Chart"],
    [[], 2, "▤2|Chart"],
    [[48, 52, 55], 1, "⣿|⤓|Chart|▤1|Chart"],
  ])("with shown notes %j and %i recent chords shows %j", (notes, count, texts) => {
    const g = grip(notes, count);
    const root = g.q(".drag-grip");
    expect(root && [...root.children].map((c) => c.textContent).join("|")).toBe(texts);
  });

  it.each([
    [1, "Dump the last 1 chord as a clip — one bar each. Drag into the DAW, or click to save a .mid"],
    [3, "Dump the last 3 chords as a clip — one bar each. Drag into the DAW, or click to save a .mid"],
  ])("titles the sequence button for %i chords", (count, title) => {
    const g = grip([48], count);
    expect(g.q(".drag-grip-seq")!.title).toBe(title);
    expect(g.q(".drag-grip-handle")!.title).toBe("Drag into the DAW as MIDI");
    expect(g.q(".drag-grip-export")!.title).toBe("Save as a .mid file…");
  });

  it.each<[string, boolean, number, number, string[]]>([
    ["a 2-pixel move is a click", true, 2, 0, ["exportMidiSeq"]],
    ["a 3-pixel move drags once and swallows the click", true, 3, 0, ["beginDragSeq"]],
    ["a diagonal of squared distance 8 is a click", true, 2, 2, ["exportMidiSeq"]],
    ["no drag starts on the page under other hosts", false, 20, 0, ["exportMidiSeq"]],
  ])("sequence button: %s", (_, windowsHost, dx, dy, expected) => {
    const g = grip([48, 52, 55], 2, windowsHost);
    const seq = g.q(".drag-grip-seq")!;
    pressMoveRelease(seq, dx, dy);
    pointer(seq, "pointermove", 40, 40); // moves after the release start nothing
    expect(g.calls).toEqual(expected);
    // The next plain click saves again.
    click(seq);
    expect(g.calls).toEqual([...expected, "exportMidiSeq"]);
  });

  it("a chord drag does not swallow a later click on the sequence button", () => {
    const g = grip([48, 52, 55], 2);
    pressMoveRelease(g.q(".drag-grip-handle")!, 0, 5);
    pressMoveRelease(g.q(".drag-grip-seq")!, 0, 0);
    expect(g.calls).toEqual(["beginDrag", "exportMidiSeq"]);
  });

  it("drags the chord handle only with the button held, and saves through the export button", () => {
    const g = grip([48, 52, 55], 0);
    const handle = g.q(".drag-grip-handle")!;
    pointer(handle, "pointerdown", 10, 10);
    pointer(handle, "pointermove", 10, 20, 0);
    expect(g.calls).toEqual([]);
    pointer(handle, "pointermove", 10, 13);
    pointer(handle, "pointermove", 10, 30);
    pointer(handle, "pointerup", 10, 30, 0);
    click(handle);
    click(g.q(".drag-grip-export")!);
    expect(g.calls).toEqual(["beginDrag", "exportMidi"]);
  });
});

describe("chart buttons", () => {
  it.each<[string, string, number, string]>([
    ["the chord", ".is-chord", 0, "exportBoardChart"],
    ["the recent chords", ".is-recall", 2, "exportRecallChart"],
  ])("save a chart of %s in the form chosen from their menu", (_, sel, recallCount, action) => {
    const g = grip([48, 52, 55], recallCount);
    const button = g.q(`.drag-grip-chart${sel}`)!;
    expect([button.textContent, button.title]).toEqual(["Chart", "Save as a chord chart…"]);
    expect(g.q(".chart-menu")).toBeNull();
    click(button);
    expect([...g.container.querySelectorAll(".chart-menu-option")].map((o) => o.textContent)).toEqual([
      "SVG",
      "PNG",
      "ChordPro",
    ]);
    expect(button.getAttribute("aria-expanded")).toBe("true");
    click(g.q('.chart-menu-option[data-format="png"]')!);
    expect(g.q(".chart-menu")).toBeNull();
    click(button);
    click(g.q('.chart-menu-option[data-format="cho"]')!);
    expect(g.calls).toEqual([`${action} png`, `${action} cho`]);
  });

  it("close their menu on Escape and on a press elsewhere", () => {
    const g = grip([48, 52, 55], 1);
    click(g.q(".drag-grip-chart.is-chord")!);
    act(() => {
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }));
    });
    expect(g.q(".chart-menu")).toBeNull();
    click(g.q(".drag-grip-chart.is-recall")!);
    pointer(g.q(".drag-grip-handle")!, "pointerdown", 1, 1);
    expect(g.q(".chart-menu")).toBeNull();
    expect(g.calls).toEqual([]);
  });

  it("are there only with something to chart", () => {
    expect(grip([], 1).q(".drag-grip-chart.is-chord")).toBeNull();
    mounted?.unmount();
    expect(grip([48], 0).q(".drag-grip-chart.is-recall")).toBeNull();
  });
});

describe("drag grip under a host that leaves the drag to the page", () => {
  const uri = "file:///tmp/Plavo/C-E-G.mid";

  it.each<[string, boolean, PageDrag | null, boolean]>([
    ["page-drag host", false, { prepared: uri }, true],
    ["Windows host", true, null, false],
    ["other native host", false, null, false],
  ])(
    "%s: the handle and the sequence button are draggable elements only there, and the diagram handle is only there",
    (_, windowsHost, pageDrag, draggable) => {
      const g = grip([48, 52, 55], 1, windowsHost, pageDrag);
      for (const sel of [".drag-grip-handle", ".drag-grip-seq"]) expect(g.q(sel)!.draggable).toBe(draggable);
      expect(g.q(".drag-grip-export")!.draggable).toBe(false);
      expect(g.q(".drag-grip-diagram")?.draggable ?? false).toBe(draggable);
    },
  );

  it.each<[string, string, string, string]>([
    ["chord handle", ".drag-grip-handle", "armDrag", "beginDrag"],
    ["sequence button", ".drag-grip-seq", "armDragSeq", "beginDragSeq"],
    ["diagram handle", ".drag-grip-diagram", "armDragFile", "beginDragFile"],
  ])("%s: the drag carries the prepared file for copying and reports the gesture once", (_, sel, arm, begin) => {
    const g = grip([48, 52, 55], 2, false, { prepared: uri });
    const el = g.q(sel)!;
    pointer(el, "pointerdown", 10, 10);
    const started = dragStart(el);
    expect(started.prevented).toBe(false);
    expect([...started.data]).toEqual([["text/uri-list", uri]]);
    expect(started.effectAllowed).toBe("copy");
    // The drag ends elsewhere; a click that may follow on the button saves nothing.
    click(el);
    expect(g.calls).toEqual([arm, begin]);
  });

  it("after a drag has ended, a click saves even when the engine sends no pointerdown before it", () => {
    const g = grip([48, 52, 55], 2, false, { prepared: uri });
    const seq = g.q(".drag-grip-seq")!;
    pointer(seq, "pointerdown", 10, 10);
    dragStart(seq);
    dragEnd(seq);
    click(seq);
    expect(g.calls).toEqual(["armDragSeq", "beginDragSeq", "exportMidiSeq"]);
  });

  it("a press re-arms with what is shown now; releasing it unmoved is a click that saves", () => {
    const g = grip([48, 52, 55], 2, false, { prepared: uri });
    pressMoveRelease(g.q(".drag-grip-seq")!, 2, 0);
    pressMoveRelease(g.q(".drag-grip-handle")!, 0, 0);
    expect(g.calls).toEqual(["armDragSeq", "exportMidiSeq", "armDrag"]);
  });

  it("starts no drag without a prepared file but reports the gesture, and swallows its click", () => {
    const g = grip([48, 52, 55], 2, false, { prepared: null });
    const seq = g.q(".drag-grip-seq")!;
    pointer(seq, "pointerdown", 10, 10);
    const started = dragStart(seq);
    expect(started.prevented).toBe(true);
    expect(started.data.size).toBe(0);
    pointer(seq, "pointerup", 20, 10, 0);
    click(seq);
    expect(g.calls).toEqual(["armDragSeq", "beginDragSeq"]);
    // The next press is a new gesture: its click saves.
    pressMoveRelease(seq, 0, 0);
    expect(g.calls).toEqual(["armDragSeq", "beginDragSeq", "armDragSeq", "exportMidiSeq"]);
  });

  it("a drag of the chord handle does not swallow a later click on the sequence button", () => {
    const g = grip([48, 52, 55], 2, false, { prepared: uri });
    const handle = g.q(".drag-grip-handle")!;
    pointer(handle, "pointerdown", 10, 10);
    dragStart(handle);
    pressMoveRelease(g.q(".drag-grip-seq")!, 0, 0);
    expect(g.calls).toEqual(["armDrag", "beginDrag", "armDragSeq", "exportMidiSeq"]);
  });
});

function controls(overrides: Partial<TuningControlsProps> = {}) {
  const calls = vi.fn();
  const props: TuningControlsProps = {
    tuningId: "standard",
    capo: 0,
    customTunings: [],
    currentCustom: null,
    canReplay: false,
    onTuningChange: (id) => calls("tuning", id),
    onCapoChange: (capo) => calls("capo", capo),
    onSaveCustomTuning: (t) => calls("save", t),
    onDeleteCustomTuning: (id) => calls("delete", id),
    onClear: () => calls("clear"),
    onReplay: () => calls("replay"),
    ...overrides,
  };
  mounted = mount(<Transport {...props} />);
  const q = <T extends Element = HTMLElement>(sel: string) => mounted!.container.querySelector<T>(sel);
  return { calls, q };
}

describe("capo stepper", () => {
  it.each<[number, string, boolean, boolean, number | null, number | null]>([
    [0, "Off", true, false, null, 1],
    [1, "1", false, false, 0, 2],
    [11, "11", false, false, 10, 12],
    [12, "12", false, true, 11, null],
  ])("at %i shows %j", (capo, shown, lowerDisabled, raiseDisabled, lowered, raised) => {
    const onCapoChange = vi.fn();
    mounted = mount(<CapoStepper capo={capo} labelId="capo-label" onCapoChange={onCapoChange} />);
    const lower = mounted.container.querySelector<HTMLButtonElement>('[aria-label="Lower capo"]')!;
    const raise = mounted.container.querySelector<HTMLButtonElement>('[aria-label="Raise capo"]')!;
    expect(mounted.container.querySelector(".stepper-value")!.textContent).toBe(shown);
    expect([lower.disabled, raise.disabled]).toEqual([lowerDisabled, raiseDisabled]);
    click(lower);
    click(raise);
    expect(onCapoChange.mock.calls.map((c) => c[0])).toEqual([lowered, raised].filter((v) => v !== null));
  });
});

describe("transport bar", () => {
  const custom = { id: "custom-1", name: "Open C", strings: [36, 43, 48, 55, 60, 64] };

  it("offers the presets, a Custom group only with custom tunings, and + Custom or Edit", () => {
    let t = controls();
    expect([...t.q("#tuning-select")!.querySelectorAll("optgroup")].map((g) => g.label)).toEqual(["Built-in"]);
    expect([...t.q("#tuning-select")!.querySelectorAll("option")].map((o) => o.value)).toEqual([
      "standard",
      "dropD",
      "dadgad",
      "openG",
      "openD",
      "openE",
      "halfStepDown",
      "dropC",
      "bassStandard",
      "ukuleleC",
    ]);
    expect(t.q(".module-tab.is-active")!.textContent).toBe("Fretboard");
    const texts = () => [...mounted!.container.querySelectorAll(".controls button")].map((b) => b.textContent);
    expect(texts()).toEqual(["+ Custom", "−", "+", "Clear", "▶ Replay"]);
    mounted!.unmount();

    t = controls({ tuningId: custom.id, customTunings: [custom], currentCustom: custom, canReplay: true });
    expect(
      [...t.q("#tuning-select")!.querySelectorAll('optgroup[label="Custom"] option')].map((o) => o.textContent),
    ).toEqual(["Open C"]);
    expect(texts()).toEqual(["Edit", "−", "+", "Clear", "▶ Replay"]);
    click([...mounted!.container.querySelectorAll<HTMLElement>(".controls button")][0]);
    expect(t.q<HTMLInputElement>("#tuning-editor-notes")!.value).toBe("C2 G2 C3 G3 C4 E4");
    expect(t.q(".controls")).toBeNull();
  });

  it("disables Replay on an empty board", () => {
    const t = controls();
    const replay = [...mounted!.container.querySelectorAll<HTMLButtonElement>(".controls button")].at(-1)!;
    expect(replay.disabled).toBe(true);
    click(replay);
    expect(t.calls).not.toHaveBeenCalled();
  });
});
