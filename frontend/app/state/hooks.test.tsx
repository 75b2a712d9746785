// @vitest-environment jsdom
import { act, StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { setJuceLibraryLoader } from "../bridge/index.ts";
import { fakeLibraryLoader, flushPromises, installFakeNative, uninstallFakeNative } from "../bridge/testing/index.ts";
import {
  AppStateProvider,
  createAppStore,
  shallowEqual,
  useAppActions,
  useAppSelector,
  useAppState,
  type AppSnapshot,
} from "./index.ts";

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

const selectBoard = (s: AppSnapshot) => ({ shape: s.shownShape, capo: s.capo });

it("re-renders a view that selects a slice only when that slice changes", async () => {
  installFakeNative();
  const store = createAppStore({ storage: null, search: "" });
  const renders: string[] = [];
  function Board() {
    const { shape, capo } = useAppSelector(selectBoard, shallowEqual);
    renders.push(`${shape.join(" ")}@${capo}`);
    return null;
  }
  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  await act(async () => {
    root.render(
      <AppStateProvider store={store}>
        <Board />
      </AppStateProvider>,
    );
    await flushPromises();
  });
  const atStart = renders.length;
  // Panel and settings changes leave the slice alone; the edit gives a new shape.
  await act(async () => store.setSettingsOpen(true));
  await act(async () => store.updateSettings({ cyclerHintDismissed: true }));
  await act(async () => store.onSetString(5, 0));
  await act(async () => store.onCapoChange(2));
  expect(renders.slice(atStart)).toEqual(["     0@0", "     0@2"]);
  await act(async () => root.unmount());
});

it.each([
  { a: { x: 1, y: "a" }, b: { x: 1, y: "a" }, equal: true },
  { a: { x: 1, y: "a" }, b: { x: 1, y: "b" }, equal: false },
  { a: { x: 1 }, b: { x: 1, y: undefined }, equal: false },
  { a: { x: [1] }, b: { x: [1] }, equal: false },
  { a: 3, b: 3, equal: true },
  { a: null, b: {}, equal: false },
])("shallowEqual($a, $b) is $equal", ({ a, b, equal }) => {
  expect(shallowEqual<unknown>(a, b)).toBe(equal);
});
