// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Tuning } from "../../engine/index.ts";
import { TuningEditor, draftOf, type TuningDraft } from "./TuningEditor.tsx";
import { shortTuningName } from "./Controls.tsx";
import { click, mount, pressKey, typeInto, type Mounted } from "./testing/index.ts";

let mounted: Mounted | null = null;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

function open(draft: TuningDraft | null = null) {
  const onSave = vi.fn<(t: Tuning) => void>();
  const onDelete = vi.fn<(id: string) => void>();
  const onClose = vi.fn<() => void>();
  mounted = mount(
    <TuningEditor draft={draft} onSave={onSave} onDelete={onDelete} onClose={onClose} now={() => 1700000000123} />,
  );
  const q = <T extends Element>(sel: string) => mounted!.container.querySelector<T>(sel);
  return {
    onSave,
    onDelete,
    onClose,
    name: q<HTMLInputElement>("#tuning-editor-name")!,
    notes: q<HTMLInputElement>("#tuning-editor-notes")!,
    save: q<HTMLButtonElement>(".tuning-editor-save")!,
    error: () => q(".tuning-editor-error")?.textContent ?? null,
    q,
  };
}

describe("custom-tuning editor", () => {
  it("opens empty with the count error, the placeholders and no Delete", () => {
    const e = open();
    expect(e.error()).toBe("Expected 3-8 strings, got 0");
    expect(e.notes.className).toContain("is-invalid");
    expect(e.name.placeholder).toBe("My Tuning");
    expect(e.notes.placeholder).toBe("D2 A2 D3 G3 B3 E4");
    expect(e.save.disabled).toBe(true);
    expect(e.q(".tuning-editor-delete")).toBeNull();
  });

  it.each([
    ["E A D G B E", 'Missing octave (e.g. "D2"): "E"'],
    ["E2 A2", "Expected 3-8 strings, got 2"],
    ["E2 A2 D3 G3 B3 E4 A4 D5 G5", "Expected 3-8 strings, got 9"],
    ["G#9 C4 E4", 'Note out of MIDI range: "G#9"'],
    ["E2,A2, D3", null],
    ["D2  A2,D3 G3 B3 E4", null],
  ])("parses %j live", (typed, message) => {
    const e = open();
    typeInto(e.name, "Mine");
    typeInto(e.notes, typed);
    expect(e.error()).toBe(message);
    expect(e.notes.getAttribute("aria-invalid")).toBe(String(message !== null));
    expect(e.save.disabled).toBe(message !== null);
  });

  it("keeps Save disabled for a blank name, and Enter does nothing then", () => {
    const e = open();
    typeInto(e.notes, "E2 A2 D3");
    typeInto(e.name, "   ");
    expect(e.save.disabled).toBe(true);
    pressKey(e.name, "Enter");
    expect(e.onSave).not.toHaveBeenCalled();
    expect(e.onClose).not.toHaveBeenCalled();
  });

  it("saves a new tuning on Enter with a time-based id and the trimmed name", () => {
    const e = open();
    typeInto(e.name, "  Low Drop  ");
    typeInto(e.notes, "C2 G2 C3 F3 A3 D4");
    pressKey(e.notes, "Enter");
    expect(e.onSave).toHaveBeenCalledWith({
      id: "custom-1700000000123",
      name: "Low Drop",
      strings: [36, 43, 48, 53, 57, 62],
    });
    expect(e.onClose).toHaveBeenCalledTimes(1);
  });

  it("edits an existing tuning under its id, or deletes it", () => {
    const tuning: Tuning = { id: "custom-5", name: "Bari", strings: [35, 40, 45, 50, 54, 59] };
    const draft = draftOf(tuning);
    expect(draft.notes).toBe("B1 E2 A2 D3 F#3 B3");
    let e = open(draft);
    expect(e.name.value).toBe("Bari");
    typeInto(e.notes, "B1 E2 A2 D3");
    click(e.save);
    expect(e.onSave).toHaveBeenCalledWith({ id: "custom-5", name: "Bari", strings: [35, 40, 45, 50] });
    mounted!.unmount();

    e = open(draft);
    click(e.q(".tuning-editor-delete")!);
    expect(e.onDelete).toHaveBeenCalledWith("custom-5");
    expect(e.onSave).not.toHaveBeenCalled();
    expect(e.onClose).toHaveBeenCalledTimes(1);
  });
});

describe("tuning pill names", () => {
  it.each([
    ["Standard (E A D G B E)", "Standard"],
    ["Eb Standard (Eb Ab Db Gb Bb Eb)  ", "Eb Standard"],
    ["DADGAD (D A D G A D)", "DADGAD"],
    ["My (odd) tuning", "My (odd) tuning"],
    ["Open (x) y (z)", "Open"],
    ["Plain", "Plain"],
  ])("%j shows as %j", (name, short) => {
    expect(shortTuningName(name)).toBe(short);
  });
});
