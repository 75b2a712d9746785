// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setJuceLibraryLoader } from "../../bridge/index.ts";
import {
  fakeLibraryLoader,
  flushPromises,
  installFakeNative,
  uninstallFakeNative,
} from "../../bridge/testing/index.ts";
import { createAppStore, type AppStore } from "../index.ts";
import { mergeSavedSettings, validateSettings } from "../persistence/index.ts";

describe("the leftHanded setting in stored records", () => {
  it.each([
    { stored: { flipStrings: true, cyclerHintDismissed: false }, leftHanded: false },
    { stored: { leftHanded: true }, leftHanded: true },
    { stored: { leftHanded: false }, leftHanded: false },
    { stored: { leftHanded: "yes" }, leftHanded: false },
    { stored: { leftHanded: 1 }, leftHanded: false },
    { stored: null, leftHanded: false },
  ])("$stored reads as $leftHanded", ({ stored, leftHanded }) => {
    expect(validateSettings(stored).leftHanded === true).toBe(leftHanded);
  });

  it.each([
    // [current, saved with the project, result]
    [true, { leftHanded: false }, false],
    [false, { leftHanded: true }, true],
    [true, {}, false],
    [true, { leftHanded: "on" }, true],
    [false, { leftHanded: null }, false],
  ])("with %s in memory, the project's %j gives %s", (current, saved, result) => {
    const settings = mergeSavedSettings({ flipStrings: false, cyclerHintDismissed: false, leftHanded: current }, saved);
    expect(settings.leftHanded === true).toBe(result);
  });
});

describe("the leftHanded setting in the store", () => {
  let store: AppStore | null = null;
  beforeEach(() => setJuceLibraryLoader(fakeLibraryLoader()));
  afterEach(() => {
    store?.stop();
    store = null;
    uninstallFakeNative();
    setJuceLibraryLoader(null);
  });

  it("saves a change to local storage and the project, and leaves it alone for a non-boolean", async () => {
    const native = installFakeNative();
    const storage = window.localStorage;
    storage.clear();
    store = createAppStore({ storage, search: "" });
    store.start();
    await flushPromises();
    expect(store.getSnapshot().settings.leftHanded === true).toBe(false);
    store.updateSettings({ leftHanded: true });
    await flushPromises();
    expect(store.getSnapshot().settings.leftHanded).toBe(true);
    expect(JSON.parse(storage.getItem("plavo.settings.v1")!).leftHanded).toBe(true);
    expect(JSON.parse(native.uiState).settings.leftHanded).toBe(true);
    store.updateSettings({ leftHanded: "no" as never });
    expect(store.getSnapshot().settings.leftHanded).toBe(true);
    store.updateSettings({ leftHanded: false });
    expect(store.getSnapshot().settings.leftHanded).toBe(false);
  });

  it("loads it from local storage and lets the project's settings override it", async () => {
    window.localStorage.setItem("plavo.settings.v1", JSON.stringify({ leftHanded: true }));
    installFakeNative({ uiState: JSON.stringify({ settings: { flipStrings: false } }) });
    store = createAppStore({ storage: window.localStorage, search: "" });
    expect(store.getSnapshot().settings.leftHanded).toBe(true);
    store.start();
    await flushPromises();
    expect(store.getSnapshot().settings.leftHanded === true).toBe(false);
  });
});
