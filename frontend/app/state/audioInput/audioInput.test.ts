// @vitest-environment jsdom
// The audio input in the store: filled from the answer at start and from the
// reports, the setting toggled at once and sent, and nothing of it saved.
import { describe, expect, it, vi } from "vitest";
import type { AudioInput } from "../../bridge/index.ts";
import { flushPromises } from "../../bridge/testing/index.ts";
import { MemoryStorage, act, installStoreTestEnvironment, setup } from "../testing/index.ts";

installStoreTestEnvironment();

const NONE: AudioInput = { available: false, listening: false, hearing: false, level: 0, notice: "" };
const APP_OFF: AudioInput = { ...NONE, available: true };
const HEARING: AudioInput = { available: true, listening: true, hearing: true, level: 0.3, notice: "" };

const answering = (answer: unknown) => ({ answers: { getAudioInput: () => answer } });

describe("the audio input slice", () => {
  it.each<[string, unknown, AudioInput]>([
    ["the stand-alone app, listening", HEARING, HEARING],
    ["the stand-alone app, not listening", APP_OFF, APP_OFF],
    ["the plug-in", NONE, NONE],
    ["a native side that does not answer", undefined, NONE],
    ["a malformed answer", { ...HEARING, level: "high" }, NONE],
  ])("starts from the answer of %s", async (_, answer, expected) => {
    const t = await setup({ native: answering(answer) });
    expect(t.snap().audioInput).toEqual(expected);
    expect(t.native.callsOf("getAudioInput")).toEqual([[]]);
  });

  it("follows the reports, ignores malformed ones and does not commit an unchanged one", async () => {
    const t = await setup({ native: answering(APP_OFF) });
    t.native.emit("audioInput", HEARING);
    expect(t.snap().audioInput).toEqual(HEARING);
    const listener = vi.fn();
    t.store.subscribe(listener);
    t.native.emit("audioInput", { ...HEARING });
    t.native.emit("audioInput", { ...HEARING, level: -1 });
    t.native.emit("audioInput", null);
    expect(listener).not.toHaveBeenCalled();
    t.native.emit("audioInput", { ...HEARING, level: 0.9 });
    expect(listener).toHaveBeenCalledTimes(1);
    expect(t.snap().audioInput.level).toBe(0.9);
    const notice = "The input device went away. plavo keeps listening to MIDI.";
    t.native.emit("audioInput", { ...APP_OFF, listening: true, notice });
    expect(t.snap().audioInput).toEqual({ ...APP_OFF, listening: true, notice });
  });

  it("keeps a report that came before the answer to getAudioInput", async () => {
    const t = await setup({ native: { ...answering(APP_OFF), hang: ["getAudioInput"] } });
    t.native.emit("audioInput", HEARING);
    t.native.completeHung("getAudioInput");
    await flushPromises();
    expect(t.snap().audioInput).toEqual(HEARING);
  });

  it("stops following at teardown", async () => {
    const t = await setup({ native: { ...answering(HEARING), hang: ["getAudioInput"] } });
    t.store.stop();
    t.native.completeHung("getAudioInput");
    t.native.emit("audioInput", APP_OFF);
    await flushPromises();
    expect(t.snap().audioInput).toEqual(NONE);
  });

  it("asks nothing and listens to nothing stand-alone", async () => {
    const t = await setup({ native: { platform: [], ...answering(HEARING) } });
    t.store.toggleListening();
    await flushPromises();
    expect(t.native.calls).toEqual([]);
    expect(t.snap().audioInput).toEqual(NONE);
  });
});

describe("toggleListening", () => {
  it("shows the new setting at once and sends it, both ways", async () => {
    const t = await setup({ native: answering(APP_OFF) });
    await act(() => t.store.toggleListening());
    expect(t.snap().audioInput).toEqual({ ...APP_OFF, listening: true });
    expect(t.native.callsOf("setListening")).toEqual([[true]]);
    t.native.emit("audioInput", HEARING);
    await act(() => t.store.toggleListening());
    expect(t.snap().audioInput).toEqual({ ...HEARING, listening: false });
    expect(t.native.callsOf("setListening")).toEqual([[true], [false]]);
  });

  it("does nothing where the audio input is not available (the plug-in)", async () => {
    const t = await setup({ native: answering(NONE) });
    await act(() => t.store.toggleListening());
    expect(t.snap().audioInput).toEqual(NONE);
    expect(t.native.callsOf("setListening")).toEqual([]);
  });

  it("saves nothing of the audio input: the project's state and local storage stay as they were", async () => {
    const storage = new MemoryStorage();
    const uiState = JSON.stringify({ recallStrip: { v: 1, recall: [], grip: null } });
    const t = await setup({ storage, native: { uiState, ...answering(APP_OFF) } });
    await act(() => t.store.toggleListening());
    t.native.emit("audioInput", { ...HEARING, notice: "A notice." });
    vi.advanceTimersByTime(5000);
    await flushPromises();
    expect(t.native.callsOf("setUiState")).toEqual([]);
    expect(t.native.uiState).toBe(uiState);
    expect(storage.map.size).toBe(0);
  });
});
