// @vitest-environment jsdom
// The page's calls and listeners held to the bridge contract (the file the
// native side generates its names from): every call the page makes names a
// contract function and passes exactly its arguments, in their types.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import contract from "../../../contract/bridge.json";
import {
  armDrag,
  armDragFile,
  beginDragFile,
  exportFile,
  armDragSeq,
  beginDrag,
  beginDragSeq,
  disarmDrag,
  exportMidi,
  exportMidiSeq,
  isPageDragHost,
  loadUiState,
  playNotes,
  saveUiState,
  setJuceLibraryLoader,
  subscribeHeldNotes,
  subscribeFileFailures,
  loadAudioInput,
  setListening,
  subscribeAudioInput,
  audioInputFromPayload,
} from "./index.ts";
import { PAGE_DRAG_OPTION, PAGE_DRAG_VALUE } from "./contract.ts";
import { fakeLibraryLoader, flushPromises, installFakeNative, uninstallFakeNative } from "./testing/index.ts";

type ArgumentType = "noteList" | "packedSequence" | "bytes" | "fileFormat" | "string" | "number" | "boolean";
const functions = contract.functions as Record<string, { arguments: { name: string; type: ArgumentType }[] }>;

const isType: Record<ArgumentType, (v: unknown) => boolean> = {
  noteList: (v) => Array.isArray(v) && v.every(Number.isInteger),
  packedSequence: (v) => Array.isArray(v) && v.every(Number.isInteger) && v.length === 1 + countNotes(v as number[]),
  bytes: (v) => typeof v === "string" && /^[A-Za-z0-9+/]*={0,2}$/.test(v) && v.length % 4 === 0,
  fileFormat: (v) => v === "svg" || v === "png" || v === "cho",
  string: (v) => typeof v === "string",
  number: (v) => typeof v === "number",
  boolean: (v) => typeof v === "boolean",
};

/** The number of entries after the chord count that the packed chords take. */
function countNotes(packed: number[]): number {
  let at = 1;
  for (let chord = 0; chord < packed[0]; chord++) at += 1 + packed[at];
  return at - 1;
}

const rect = { left: 1, top: 2, width: 30, height: 40 };
const packed = [2, 3, 48, 52, 55, 1, 45];
const svgBytes = new TextEncoder().encode("<svg/>");

beforeEach(() => setJuceLibraryLoader(fakeLibraryLoader()));
afterEach(() => {
  uninstallFakeNative();
  setJuceLibraryLoader(null);
});

describe("the page against the bridge contract", () => {
  it.each([
    ["playNotes", () => playNotes([60, 64])],
    ["armDrag", () => armDrag([60], rect)],
    ["disarmDrag", () => disarmDrag()],
    ["beginDrag", () => beginDrag([60])],
    ["armDragSeq", () => armDragSeq(packed, "C_Am", rect)],
    ["beginDragSeq", () => beginDragSeq(packed, "C_Am")],
    ["exportMidi", () => exportMidi([60], "C")],
    ["exportMidiSeq", () => exportMidiSeq(packed, "C_Am")],
    ["exportFile", () => exportFile(svgBytes, "C", "svg")],
    ["armDragFile", () => armDragFile(svgBytes, "C", "svg", rect)],
    ["beginDragFile", () => beginDragFile(svgBytes, "C", "svg")],
    ["saveUiState", () => void saveUiState("{}")],
    ["loadUiState", () => void loadUiState()],
    ["loadAudioInput", () => void loadAudioInput()],
    ["setListening", () => void setListening(true)],
  ])("%s calls a contract function with its arguments", async (_, operation) => {
    const native = installFakeNative();
    operation();
    await flushPromises();
    expect(native.calls).toHaveLength(1);
    const [{ name, params }] = native.calls;
    const wanted = functions[name]?.arguments;
    expect(wanted, `${name} is not in the contract`).toBeDefined();
    expect(params.map((p, i) => (isType[wanted[i]?.type]?.(p) ? wanted[i].type : typeof p))).toEqual(
      wanted.map((a) => a.type),
    );
  });

  it("listens to the contract's events and reads its start-up option", async () => {
    const native = installFakeNative({
      platform: ["linux"],
      initialisationData: { [PAGE_DRAG_OPTION]: [PAGE_DRAG_VALUE] },
    });
    expect(contract.startupOptions[PAGE_DRAG_OPTION].values).toContain(PAGE_DRAG_VALUE);
    expect(isPageDragHost()).toBe(true);
    const heard: unknown[] = [];
    await subscribeHeldNotes((notes) => heard.push(notes));
    await subscribeFileFailures((failure) => heard.push(failure));
    await subscribeAudioInput((input) => heard.push(input));
    const audioInput = { available: true, listening: true, hearing: true, level: 0.5, notice: "" };
    const samples: Record<string, unknown> = {
      midiNotes: { notes: [60] },
      midiFileFailed: { action: "drag" },
      audioInput,
    };
    expect(Object.keys(samples)).toEqual(Object.keys(contract.events));
    for (const [eventId, payload] of Object.entries(samples)) native.emit(eventId, payload);
    expect(heard).toEqual([[60], "drag", audioInput]);
  });

  it("reads the audio input's payload with the contract's fields in their types", () => {
    const fields = contract.events.audioInput.fields as Record<string, ArgumentType>;
    const sample: Record<string, unknown> = { available: true, listening: false, hearing: false, level: 0, notice: "" };
    expect(Object.keys(sample)).toEqual(Object.keys(fields));
    expect(audioInputFromPayload(sample)).toEqual(sample);
    for (const [field, type] of Object.entries(fields)) {
      expect(isType[type](sample[field]), field).toBe(true);
      const without = { ...sample };
      delete without[field];
      expect(audioInputFromPayload(without), `without ${field}`).toBeNull();
      const wrong = type === "string" ? 1 : "1";
      expect(audioInputFromPayload({ ...sample, [field]: wrong }), `${field} as ${typeof wrong}`).toBeNull();
    }
  });
});
