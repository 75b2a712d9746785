// @vitest-environment jsdom
// The audio input's views on a running store under a fake native side: the
// plug-in's page unchanged, the app's pill with its meter, the "Listen to
// audio input" checkbox and the notice; a level report re-renders the pill
// and not the status bar.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, createElement, memo } from "react";
import { setJuceLibraryLoader } from "../bridge/index.ts";
import {
  fakeLibraryLoader,
  flushPromises,
  installFakeNative,
  uninstallFakeNative,
  type FakeNative,
} from "../bridge/testing/index.ts";
import { AppStateProvider, createAppStore } from "../state/index.ts";
import { StoreSettingsPanel, StoreStatusBar } from "./StoreViews.tsx";
import { StoreAudioNotice } from "./AudioInputViews.tsx";
import { click, mount, type Mounted } from "./testing/index.ts";

const renders = vi.hoisted(() => ({ bar: 0, pill: 0 }));

vi.mock("./StatusBar.tsx", async (importOriginal) => {
  const original = await importOriginal<typeof import("./StatusBar.tsx")>();
  return {
    ...original,
    StatusBar: (p: Parameters<typeof original.StatusBar>[0]) => {
      renders.bar++;
      return original.StatusBar(p);
    },
  };
});

vi.mock("./InputPill.tsx", async (importOriginal) => {
  const original = await importOriginal<typeof import("./InputPill.tsx")>();
  return {
    ...original,
    InputPill: memo((p: Parameters<typeof original.InputPill>[0]) => {
      renders.pill++;
      return createElement(original.InputPill, p);
    }),
  };
});

let mounted: Mounted | null = null;
beforeEach(() => setJuceLibraryLoader(fakeLibraryLoader()));
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  uninstallFakeNative();
  setJuceLibraryLoader(null);
});

const APP_OFF = { available: true, listening: false, hearing: false, level: 0, notice: "" };
const HEARING = { available: true, listening: true, hearing: true, level: 0.25, notice: "" };

/** The status bar, the open settings panel and the notice over a started store. */
async function page(answer: unknown): Promise<{ native: FakeNative; q(sel: string): HTMLElement | null }> {
  const native = installFakeNative({ answers: { getAudioInput: () => answer } });
  const store = createAppStore({ storage: null, search: "" });
  store.setSettingsOpen(true);
  mounted = mount(
    <AppStateProvider store={store}>
      <StoreStatusBar />
      <StoreSettingsPanel />
      <StoreAudioNotice />
    </AppStateProvider>,
  );
  await act(flushPromises);
  return { native, q: (sel) => mounted!.container.querySelector<HTMLElement>(sel) };
}

const emit = (native: FakeNative, payload: unknown) => act(() => native.emit("audioInput", payload));

describe("the audio input's views", () => {
  it.each([
    ["the plug-in", { ...APP_OFF, available: false }],
    ["a native side without an audio input", undefined],
  ])("leave the page as it was under %s", async (_, answer) => {
    const { q } = await page(answer);
    expect(q(".sb-midi")!.outerHTML).toBe(
      '<span class="sb-midi is-live" title="Live MIDI input"><span class="sb-midi-dot"></span>MIDI</span>',
    );
    expect(q(".listen-setting, input[type=checkbox]")).toBeNull();
    expect(q(".settings-overlay")!.querySelectorAll(".settings-row")).toHaveLength(2);
    expect(q("[role=alert]")).toBeNull();
  });

  it("shows Audio in with its meter while hearing, and the level repaints only the pill", async () => {
    const { native, q } = await page(HEARING);
    expect(q(".sb-midi")!.textContent).toBe("Audio in");
    expect(q(".sb-audio-meter")!.getAttribute("aria-valuenow")).toBe("25");
    const bar = renders.bar;
    const pill = renders.pill;
    emit(native, { ...HEARING, level: 0.5 });
    emit(native, { ...HEARING, level: 1.4 });
    expect(q(".sb-audio-meter-fill")!.style.transform).toBe("scaleX(1)");
    expect(q(".sb-audio-meter")!.getAttribute("aria-valuenow")).toBe("100");
    expect(renders.pill - pill).toBe(2);
    expect(renders.bar - bar).toBe(0);
    emit(native, { ...HEARING, hearing: false, level: 0 });
    expect(q(".sb-midi")!.textContent).toBe("MIDI");
    expect(q(".sb-midi")!.className).toBe("sb-midi is-live has-audio-input");
  });

  it("offers the checkbox in the app; it shows the new setting at once and sends it", async () => {
    const { native, q } = await page(APP_OFF);
    const box = q(".listen-setting input[type=checkbox]") as HTMLInputElement;
    expect(q(".listen-setting")!.textContent).toBe("Listen to audio input");
    expect(box.checked).toBe(false);
    click(box);
    await act(flushPromises);
    expect(box.checked).toBe(true);
    expect(native.callsOf("setListening")).toEqual([[true]]);
    emit(native, HEARING);
    click(box);
    await act(flushPromises);
    expect(box.checked).toBe(false);
    expect(native.callsOf("setListening")).toEqual([[true], [false]]);
  });

  it("shows the native side's notice as an alert, until dismissed", async () => {
    const { native, q } = await page(APP_OFF);
    const notice = "The audio input stopped: the device was unplugged.";
    emit(native, { ...APP_OFF, listening: true, notice });
    expect(q("[role=alert]")!.textContent).toContain(notice);
    click(q("[aria-label='Dismiss notice']")!);
    expect(q("[role=alert]")).toBeNull();
  });
});
