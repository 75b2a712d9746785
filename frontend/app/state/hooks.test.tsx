// @vitest-environment jsdom
import { act, StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { setJuceLibraryLoader } from "../bridge/index.ts";
import {
  fakeLibraryLoader,
  flushPromises,
  installFakeNative,
  uninstallFakeNative,
} from "../bridge/testing/fakeNative.ts";
import { AppStateProvider, createAppStore, useAppActions, useAppState } from "./index.ts";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

beforeEach(() => setJuceLibraryLoader(fakeLibraryLoader()));
afterEach(() => {
  uninstallFakeNative();
  setJuceLibraryLoader(null);
  document.body.innerHTML = "";
});

function Probe() {
  const snap = useAppState();
  const actions = useAppActions();
  return (
    <button onClick={() => actions.onSetString(5, 0)}>
      {snap.mode}:{snap.topSymbol || "-"}:{snap.shownNotes.join(",")}
    </button>
  );
}

it("renders the store under StrictMode, connected to the host exactly once", async () => {
  const native = installFakeNative();
  const store = createAppStore({ storage: null, search: "" });
  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  await act(async () => {
    root.render(
      <StrictMode>
        <AppStateProvider store={store}>
          <Probe />
        </AppStateProvider>
      </StrictMode>,
    );
    await flushPromises();
  });
  const button = container.querySelector("button")!;
  expect(button.textContent).toBe("click:-:");
  expect(native.callsOf("getUiState")).toHaveLength(2);

  await act(async () => {
    native.emitMidiNotes({ notes: [60, 64, 67] });
    await flushPromises();
  });
  expect(button.textContent).toBe("midi:C:60,64,67");

  await act(async () => {
    button.click();
    await flushPromises();
  });
  expect(button.textContent).toBe("click:-:64");
  // The empty board at start, then the click: one preview each.
  expect(native.callsOf("sendNotes")).toEqual([[[]], [[64]]]);

  const spy = vi.fn();
  store.subscribe(spy);
  await act(async () => root.unmount());
  native.emitMidiNotes({ notes: [62, 65, 69] });
  expect(spy).not.toHaveBeenCalled();
});
