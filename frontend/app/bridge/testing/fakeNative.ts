// A stand-in for the plug-in's editor as the page meets it: JUCE's page
// object with its initialisation data and message port, the native
// functions answering through "__juce__complete", and the "midiNotes" event.
// Also a small front-end library that speaks the same protocol as JUCE's,
// for tests that do not load the real one.

import contract from "../../../../contract/bridge.json";
import type { NativeFunctionName } from "../contract.ts";
import type { JuceBackend } from "../host.ts";
import type { JuceLibrary, JuceLibraryLoader } from "../native.ts";

/** The editor's native functions in registration order, as the bridge contract lists them. */
export const NATIVE_FUNCTIONS = Object.keys(contract.functions) as NativeFunctionName[];

export interface NativeCall {
  name: string;
  params: unknown[];
}

/** An event channel shaped like the one JUCE installs on `window.__JUCE__.backend`. */
export class FakeBackend implements JuceBackend {
  private listeners = new Map<string, Map<number, (payload: unknown) => void>>();
  private nextId = 0;

  addEventListener(eventId: string, fn: (payload: unknown) => void): [string, number] {
    const id = this.nextId++;
    if (!this.listeners.has(eventId)) this.listeners.set(eventId, new Map());
    this.listeners.get(eventId)!.set(id, fn);
    return [eventId, id];
  }

  removeEventListener(token: unknown): void {
    const [eventId, id] = token as [string, number];
    this.listeners.get(eventId)?.delete(id);
  }

  emitEvent(eventId: string, payload: unknown): void {
    window.__JUCE__!.postMessage!(JSON.stringify({ eventId, payload }));
  }

  emitByBackend(eventId: string, payload: string): void {
    for (const fn of [...(this.listeners.get(eventId)?.values() ?? [])]) fn(JSON.parse(payload));
  }

  listenerCount(eventId: string): number {
    return this.listeners.get(eventId)?.size ?? 0;
  }
}

export interface FakeNativeOptions {
  /** Reported platform; [] makes the page see no native host. Default ["windows"]. */
  platform?: string[];
  /** Whether the editor provides the event channel before the page starts. Default true. */
  withBackend?: boolean;
  /** Functions whose completion never comes. */
  hang?: string[];
  /** Functions that are not registered (their calls never complete). */
  missing?: string[];
  uiState?: string;
  heldNotes?: number[];
  /** More initialisation data entries, e.g. `{ fileDrag: ["page"] }`. */
  initialisationData?: Record<string, unknown>;
  /** Completion values of functions that answer something (by default they answer nothing). */
  answers?: Record<string, (params: unknown[]) => unknown>;
}

export interface FakeNative {
  /** Every call that reached the native side, in order. */
  calls: NativeCall[];
  uiState: string;
  heldNotes: number[];
  hang: Set<string>;
  /** Completes the calls held back by `hang` for that function, answering with the state now. */
  completeHung(name: string): void;
  callsOf(name: string): unknown[][];
  /** Pushes a held-notes payload as the editor's timer would ("midiNotes"). */
  emitMidiNotes(payload: unknown): void;
  /** Emits any event of the editor's. */
  emit(eventId: string, payload: unknown): void;
  /** The channel the page listens on (the editor's or the one the library made). */
  backend(): JuceBackend | undefined;
}

/** What the fake editor answers to a call: the state it keeps, or the test's answer. */
function runNative(fake: FakeNative, options: FakeNativeOptions, name: string, params: unknown[]): unknown {
  switch (name) {
    case "getState":
      return { notes: [...fake.heldNotes] };
    case "getUiState":
      return fake.uiState;
    case "setUiState":
      if (params.length > 0) fake.uiState = String(params[0]);
      return undefined;
    default:
      return options.answers?.[name]?.(params);
  }
}

/** Installs a fake editor as `window.__JUCE__`. */
export function installFakeNative(options: FakeNativeOptions = {}): FakeNative {
  const missing = new Set(options.missing ?? []);
  const held: { name: string; params: unknown[]; resultId: number }[] = [];
  const complete = (resultId: number, result: unknown) =>
    window.__JUCE__?.backend?.emitByBackend?.("__juce__complete", JSON.stringify({ promiseId: resultId, result }));
  const fake: FakeNative = {
    calls: [],
    uiState: options.uiState ?? "",
    heldNotes: options.heldNotes ?? [],
    hang: new Set(options.hang ?? []),
    completeHung(name) {
      for (const call of held.filter((c) => c.name === name)) {
        held.splice(held.indexOf(call), 1);
        complete(call.resultId, run(call.name, call.params));
      }
    },
    callsOf: (name) => fake.calls.filter((c) => c.name === name).map((c) => c.params),
    emitMidiNotes(payload) {
      fake.emit("midiNotes", payload);
    },
    emit(eventId, payload) {
      window.__JUCE__?.backend?.emitByBackend?.(eventId, JSON.stringify(payload));
    },
    backend: () => window.__JUCE__?.backend,
  };

  const run = (name: string, params: unknown[]) => runNative(fake, options, name, params);

  const postMessage = (message: string) => {
    const { eventId, payload } = JSON.parse(message) as {
      eventId: string;
      payload: { name: string; params: unknown[]; resultId: number };
    };
    if (eventId !== "__juce__invoke") return;
    const { name, params, resultId } = payload;
    if (missing.has(name)) return;
    fake.calls.push({ name, params });
    if (fake.hang.has(name)) {
      held.push({ name, params, resultId });
      return;
    }
    const result = run(name, params);
    // The editor answers later, on its own message loop.
    void Promise.resolve().then(() => complete(resultId, result));
  };

  window.__JUCE__ = {
    postMessage,
    initialisationData: {
      __juce__platform: options.platform ?? ["windows"],
      __juce__functions: NATIVE_FUNCTIONS.filter((n) => !missing.has(n)),
      __juce__registeredGlobalEventIds: [],
      __juce__sliders: [],
      __juce__toggles: [],
      __juce__comboBoxes: [],
      ...options.initialisationData,
    },
  };
  if (options.withBackend ?? true) window.__JUCE__.backend = new FakeBackend();
  return fake;
}

export function uninstallFakeNative(): void {
  delete window.__JUCE__;
}

/**
 * A loader for a front-end library that talks to `window.__JUCE__` the way
 * JUCE's does: it creates the event channel if the page has none, sends
 * "__juce__invoke" and resolves on "__juce__complete".
 */
export function fakeLibraryLoader(): JuceLibraryLoader & { urls: string[] } {
  const urls: string[] = [];
  const loader = async (url: string): Promise<JuceLibrary> => {
    urls.push(url);
    const page = window.__JUCE__!;
    page.backend ??= new FakeBackend();
    const channel = page.backend;
    let nextPromise = 0;
    const pending = new Map<number, (value: unknown) => void>();
    channel.addEventListener("__juce__complete", (payload) => {
      const { promiseId, result } = payload as { promiseId: number; result: unknown };
      pending.get(promiseId)?.(result);
      pending.delete(promiseId);
    });
    return {
      getNativeFunction(name: string) {
        return (...params: unknown[]) => {
          const resultId = nextPromise++;
          const result = new Promise<unknown>((resolve) => pending.set(resultId, resolve));
          channel.emitEvent("__juce__invoke", { name, params, resultId });
          return result;
        };
      },
    };
  };
  return Object.assign(loader, { urls });
}

/** A Max container: records outlet messages and keeps the bound inlets. */
export interface FakeMax {
  outlets: unknown[][];
  inlets: Map<string, (...args: unknown[]) => void>;
  send(inlet: string, ...args: unknown[]): void;
}

export function installFakeMax(parts: { inlet?: boolean; outlet?: boolean } = {}): FakeMax {
  const fake: FakeMax = {
    outlets: [],
    inlets: new Map(),
    send(inlet, ...args) {
      fake.inlets.get(inlet)?.(...args);
    },
  };
  const max: NonNullable<Window["max"]> = {};
  if (parts.inlet ?? true) max.bindInlet = (name, handler) => void fake.inlets.set(name, handler);
  if (parts.outlet ?? true) max.outlet = (message, ...args) => void fake.outlets.push([message, ...args]);
  window.max = max;
  return fake;
}

/** Lets pending promise callbacks run (completions, library loads). */
export async function flushPromises(rounds = 20): Promise<void> {
  for (let i = 0; i < rounds; i++) await Promise.resolve();
}
