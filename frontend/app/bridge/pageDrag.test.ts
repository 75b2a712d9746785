// @vitest-environment jsdom
// What a host that leaves file drags to the page gives the page: the
// capability, the prepared drag file answered to each arming, and the event
// that says a MIDI file could not be written.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  armDrag,
  armDragSeq,
  disarmDrag,
  fileFailureFromPayload,
  isPageDragHost,
  preparedDragFile,
  setJuceLibraryLoader,
  subscribeFileFailures,
  type FileFailure,
} from "./index.ts";
import {
  fakeLibraryLoader,
  flushPromises,
  installFakeMax,
  installFakeNative,
  uninstallFakeNative,
} from "./testing/index.ts";

const rect = { left: 1, top: 2, width: 3, height: 4 };
const uriOf = (name: string) => `file:///tmp/Plavo/${name}.mid`;

beforeEach(() => {
  setJuceLibraryLoader(fakeLibraryLoader());
});

afterEach(() => {
  disarmDrag();
  uninstallFakeNative();
  delete window.max;
  setJuceLibraryLoader(null);
});

describe("page-drag capability", () => {
  it.each([
    { platform: ["linux"], data: { fileDrag: ["page"] }, page: true },
    { platform: ["linux"], data: {}, page: false },
    { platform: ["linux"], data: { fileDrag: "page" }, page: false },
    { platform: ["linux"], data: { fileDrag: ["native"] }, page: false },
    // Windows keeps its own drag, whatever the data says.
    { platform: ["windows"], data: { fileDrag: ["page"] }, page: false },
    { platform: [], data: { fileDrag: ["page"] }, page: false },
  ])("platform $platform with $data", ({ platform, data, page }) => {
    installFakeNative({ platform, initialisationData: data });
    expect(isPageDragHost()).toBe(page);
  });

  it("is off in a plain browser and under the Max host", () => {
    expect(isPageDragHost()).toBe(false);
    installFakeMax();
    expect(isPageDragHost()).toBe(false);
  });
});

describe("prepared drag file", () => {
  function pageDragHost(hang: string[] = []) {
    return installFakeNative({
      platform: ["linux"],
      initialisationData: { fileDrag: ["page"] },
      hang,
      answers: {
        armDrag: (params) => ((params[0] as number[]).length > 0 ? uriOf("chord") : null),
        armDragSeq: () => uriOf("seq"),
      },
    });
  }

  it("is the URI that the latest arming answered, until a disarm", async () => {
    pageDragHost();
    expect(preparedDragFile()).toBeNull();
    armDrag([48, 52, 55], rect);
    await flushPromises();
    expect(preparedDragFile()).toBe(uriOf("chord"));
    // A new arming keeps the earlier file until its own answer comes.
    armDragSeq([1, 1, 60], "C", rect);
    expect(preparedDragFile()).toBe(uriOf("chord"));
    await flushPromises();
    expect(preparedDragFile()).toBe(uriOf("seq"));
    disarmDrag();
    expect(preparedDragFile()).toBeNull();
  });

  it("takes nothing that is not a file URI, and an arming that prepared nothing leaves nothing", async () => {
    pageDragHost();
    armDrag([48], rect);
    await flushPromises();
    armDrag([], rect);
    await flushPromises();
    expect(preparedDragFile()).toBeNull();
  });

  it("ignores an answer that comes after a newer arming or a disarm", async () => {
    const host = pageDragHost(["armDragSeq"]);
    armDragSeq([1, 1, 60], "C", rect);
    await flushPromises();
    armDrag([48], rect);
    await flushPromises();
    host.completeHung("armDragSeq");
    await flushPromises();
    expect(preparedDragFile()).toBe(uriOf("chord"));

    armDragSeq([1, 1, 60], "C", rect);
    await flushPromises();
    disarmDrag();
    host.completeHung("armDragSeq");
    await flushPromises();
    expect(preparedDragFile()).toBeNull();
  });
});

describe("failed writes", () => {
  it.each<[unknown, FileFailure | null]>([
    [{ action: "drag" }, "drag"],
    [{ action: "export" }, "export"],
    [{ action: "other" }, null],
    [{}, null],
    ["drag", null],
    [null, null],
  ])("payload %j names %j", (payload, failure) => {
    expect(fileFailureFromPayload(payload)).toBe(failure);
  });

  it("reach the handler from the event until unsubscribed", async () => {
    const host = installFakeNative({ platform: ["linux"] });
    const seen: FileFailure[] = [];
    const unsubscribe = await subscribeFileFailures((f) => seen.push(f));
    host.emit("midiFileFailed", { action: "export" });
    host.emit("midiFileFailed", { action: "nonsense" });
    host.emit("midiNotes", { notes: [60] });
    host.emit("midiFileFailed", { action: "drag" });
    unsubscribe();
    host.emit("midiFileFailed", { action: "drag" });
    expect(seen).toEqual(["export", "drag"]);
  });

  it("are not listened for without native host", async () => {
    const unsubscribe = await subscribeFileFailures(() => {});
    expect(window.__JUCE__).toBeUndefined();
    unsubscribe();
  });
});
