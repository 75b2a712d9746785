// @vitest-environment jsdom
// The audio input's reports: the payload reader, the load at start, the
// setting's call and the event subscription.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  audioInputFromPayload,
  loadAudioInput,
  setJuceLibraryLoader,
  setListening,
  subscribeAudioInput,
} from "./index.ts";
import type { AudioInput } from "./index.ts";
import { fakeLibraryLoader, flushPromises, installFakeNative, uninstallFakeNative } from "./testing/index.ts";

const HEARING: AudioInput = { available: true, listening: true, hearing: true, level: 0.25, notice: "" };

beforeEach(() => setJuceLibraryLoader(fakeLibraryLoader()));
afterEach(() => {
  uninstallFakeNative();
  setJuceLibraryLoader(null);
});

describe("audioInputFromPayload", () => {
  it.each<[string, unknown, AudioInput | null]>([
    ["a full report", HEARING, HEARING],
    ["a louder-than-full-scale level", { ...HEARING, level: 3.5 }, { ...HEARING, level: 3.5 }],
    [
      "the plug-in's answer",
      { ...HEARING, available: false, listening: false, hearing: false, level: 0 },
      {
        available: false,
        listening: false,
        hearing: false,
        level: 0,
        notice: "",
      },
    ],
    [
      "a notice",
      { ...HEARING, hearing: false, notice: "The input device went away." },
      {
        ...HEARING,
        hearing: false,
        notice: "The input device went away.",
      },
    ],
    ["extra members, which are left out", { ...HEARING, device: "USB" }, HEARING],
    ["null", null, null],
    ["a string", JSON.stringify(HEARING), null],
    ["an array", [true, true, true, 0, ""], null],
    ["a missing notice", { available: true, listening: true, hearing: true, level: 0 }, null],
    ["a numeric flag", { ...HEARING, hearing: 1 }, null],
    ["a text flag", { ...HEARING, available: "true" }, null],
    ["a text level", { ...HEARING, level: "0.5" }, null],
    ["a negative level", { ...HEARING, level: -0.1 }, null],
    ["an infinite level", { ...HEARING, level: Infinity }, null],
    ["a level that is not a number", { ...HEARING, level: NaN }, null],
    ["a null notice", { ...HEARING, notice: null }, null],
  ])("%s", (_, payload, expected) => {
    expect(audioInputFromPayload(payload)).toEqual(expected);
  });
});

describe("loadAudioInput", () => {
  it.each<[string, unknown, AudioInput | null]>([
    ["a valid answer", HEARING, HEARING],
    ["a malformed answer", { available: true }, null],
    ["no answer (an older native side)", undefined, null],
  ])("gives the record of %s", async (_, answer, expected) => {
    const native = installFakeNative({ answers: { getAudioInput: () => answer } });
    expect(await loadAudioInput()).toEqual(expected);
    expect(native.callsOf("getAudioInput")).toEqual([[]]);
  });

  it("gives null and calls nothing without a native host", async () => {
    const native = installFakeNative({ platform: [] });
    expect(await loadAudioInput()).toBeNull();
    expect(native.calls).toEqual([]);
  });
});

describe("setListening and the audioInput event", () => {
  it("sends the setting as a boolean", async () => {
    const native = installFakeNative();
    void setListening(true);
    void setListening(false);
    await flushPromises();
    expect(native.callsOf("setListening")).toEqual([[true], [false]]);
  });

  it("delivers well-formed reports, drops malformed ones, and stops at unsubscribe", async () => {
    const native = installFakeNative();
    const heard: AudioInput[] = [];
    const unsubscribe = await subscribeAudioInput((input) => heard.push(input));
    native.emit("audioInput", HEARING);
    native.emit("audioInput", { ...HEARING, level: "loud" });
    native.emit("audioInput", "nothing");
    native.emit("audioInput", { ...HEARING, level: 1 });
    unsubscribe();
    native.emit("audioInput", { ...HEARING, level: 0.5 });
    expect(heard).toEqual([HEARING, { ...HEARING, level: 1 }]);
  });

  it("gives a do-nothing unsubscribe without a native host", async () => {
    installFakeNative({ platform: [] });
    const unsubscribe = await subscribeAudioInput(() => {});
    expect(() => unsubscribe()).not.toThrow();
  });
});
