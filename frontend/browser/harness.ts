// Browser harness for the end-to-end tests: a static server over dist/, a browser
// (Debian's Chromium driven by playwright-core, or WebKitGTK driven through
// WebDriver, as PLAVO_ENGINE says), and a fake plug-in host that speaks JUCE's
// page protocol and records every native call.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import type { AddressInfo } from "node:net";
import { chromium, type BrowserContext, type Page } from "playwright-core";
import { NATIVE_FUNCTIONS, type NativeCall } from "../app/bridge/testing/fakeNative.ts";
import { CALL_PATH, injectHooks, splitHookedPath } from "./webkit/pageHooks.ts";
import { WebDriverSession } from "./webkit/webDriver.ts";
import { WebDriverPage } from "./webkit/webDriverPage.ts";
export type { NativeCall };

/** The browser engines the page runs in: Chromium for the browser build, WebKitGTK for the editor on Linux. */
export type Engine = "chromium" | "webkit";

/** The engine the browser tests drive in this run (PLAVO_ENGINE, Chromium unless it says "webkit"). */
export const ENGINE: Engine = process.env.PLAVO_ENGINE === "webkit" ? "webkit" : "chromium";

export const DIST = join(import.meta.dirname, "..", "dist");

const MIME: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".woff2": "font/woff2",
  ".svg": "image/svg+xml",
};

/** Answers a call of a function that a WebDriver page was given (see webkit/pageHooks.ts). */
function answerCall(req: IncomingMessage, res: ServerResponse, fn: ((...args: unknown[]) => unknown) | undefined) {
  let body = "";
  req.on("data", (chunk) => (body += chunk));
  req.on("end", async () => {
    try {
      if (!fn) throw new Error("no such function");
      const value = await fn(...(JSON.parse(body) as unknown[]));
      res.writeHead(200, { "Content-Type": "application/json" }).end(JSON.stringify({ value: value ?? null }));
    } catch (e) {
      res.writeHead(500).end(String(e));
    }
  });
}

/** Serves dist/ (or another build of the page) on 127.0.0.1 at a free port (and the hooks of WebDriver pages). */
export async function serveDist(root: string = DIST): Promise<{ url: string; close(): Promise<void> }> {
  const server: Server = createServer((req, res) => {
    const hooked = splitHookedPath(decodeURIComponent(new URL(req.url ?? "/", "http://x").pathname));
    const path = hooked.path;
    const call = CALL_PATH.exec(path);
    if (hooked.hooks && call) {
      answerCall(req, res, hooked.hooks.functions.get(call[1]));
      return;
    }
    const file = normalize(join(root, path === "/" ? "index.html" : path));
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (!statSync(file).isFile()) throw new Error("not a file");
      res.writeHead(200, { "Content-Type": MIME[extname(file)] ?? "application/octet-stream" });
      const isPage = extname(file) === ".html" && hooked.hooks && hooked.id;
      res.end(isPage ? injectHooks(readFileSync(file, "utf8"), hooked.id!, hooked.hooks!) : readFileSync(file));
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

const CHROMIUM_ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export interface Browser {
  context: BrowserContext;
  close(): Promise<void>;
}

/**
 * A fresh browser of the run's engine with its viewport at the given size:
 * Chromium with its own user-data folder (so storage starts empty), or a
 * MiniBrowser of WebKitGTK in a WebDriver session of its own (its storage is
 * the session's; each page has a window of its own). WebKitGTK's pages are
 * the stand-ins of webkit/, which implement the part of Playwright's Page that
 * the tests use.
 */
export async function launchBrowser(viewport = { width: 920, height: 560 }, engine = ENGINE): Promise<Browser> {
  return engine === "webkit" ? launchWebKit(viewport) : launchChromium(viewport);
}

async function launchChromium(viewport: { width: number; height: number }): Promise<Browser> {
  const dir = mkdtempSync(join(tmpdir(), "plavo-browser-"));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: CHROMIUM_ARGS,
    viewport,
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

async function launchWebKit(viewport: { width: number; height: number }): Promise<Browser> {
  const session = await WebDriverSession.start();
  let open = 0;
  const newPage = async () => {
    const page = await WebDriverPage.open(session, open, () => open--);
    open++;
    await page.setViewportSize(viewport);
    return page;
  };
  return {
    context: { newPage } as unknown as BrowserContext,
    close: () => session.close(),
  };
}

/**
 * The plug-in's side of the bridge as the page sees it: JUCE's page object with
 * the platform and function list, an event channel whose "__juce__invoke"
 * messages reach `handle` below, and completions sent back as
 * "__juce__complete". State (the UI-state string, the held notes) lives on the
 * test's side, so it outlives page reloads like the processor does.
 */
export class FakeHost {
  calls: NativeCall[] = [];
  uiState = "";
  heldNotes: number[] = [];

  /** Completion values of functions that answer something (by default they answer null). */
  answers = new Map<string, (params: unknown[]) => unknown>();

  /**
   * Whether the page's native calls reach the host from a task of their own
   * (the page only serialises them), as a real host's process takes them, so
   * that the driver's own work on a call stays out of the page's timings.
   */
  deferCalls = false;

  constructor(
    readonly platform = "windows",
    /** More initialisation data entries, e.g. `{ fileDrag: ["page"] }`. */
    readonly initialisationData: Record<string, unknown[]> = {},
  ) {}

  private handle(name: string, params: unknown[]): unknown {
    this.calls.push({ name, params });
    switch (name) {
      case "getState":
        return { notes: [...this.heldNotes] };
      case "getUiState":
        return this.uiState;
      case "setUiState":
        if (params.length > 0) this.uiState = String(params[0]);
        return null;
      default:
        return this.answers.get(name)?.(params) ?? null;
    }
  }

  callsOf(name: string): NativeCall[] {
    return this.calls.filter((c) => c.name === name);
  }

  /** Installs the host on every document the page loads. */
  async install(page: Page): Promise<void> {
    await page.exposeFunction("__plavoFakeHostCall", (name: string, params: unknown[]) => this.handle(name, params));
    await page.addInitScript(
      ({ platform, functions, data, deferCalls }) => {
        const listeners = new Map<string, Map<number, (payload: unknown) => void>>();
        let nextId = 0;
        const w = window as unknown as Record<string, unknown>;
        const later = window.setTimeout.bind(window);
        const backend = {
          addEventListener(eventId: string, fn: (payload: unknown) => void) {
            if (!listeners.has(eventId)) listeners.set(eventId, new Map());
            const id = nextId++;
            listeners.get(eventId)!.set(id, fn);
            return [eventId, id];
          },
          removeEventListener([eventId, id]: [string, number]) {
            listeners.get(eventId)?.delete(id);
          },
          emitEvent(eventId: string, payload: unknown) {
            // What the native side receives is JSON text, as through postMessage.
            const text = JSON.stringify({ eventId, payload });
            // (No named functions in here: the script is sent as text.)
            (deferCalls ? later : (receive: () => void) => receive())(() => {
              const message = JSON.parse(text);
              if (message.eventId !== "__juce__invoke") return;
              const { name, params, resultId } = message.payload;
              const call = w.__plavoFakeHostCall as (n: string, p: unknown[]) => Promise<unknown>;
              void call(name, params).then((result) => {
                backend.emitByBackend("__juce__complete", JSON.stringify({ promiseId: resultId, result }));
              });
            });
          },
          emitByBackend(eventId: string, json: string) {
            const payload = JSON.parse(json);
            for (const fn of [...(listeners.get(eventId)?.values() ?? [])]) fn(payload);
          },
        };
        w.__plavoFakeHostListens = (eventId: string) => (listeners.get(eventId)?.size ?? 0) > 0;
        w.__JUCE__ = {
          postMessage() {},
          backend,
          initialisationData: {
            __juce__platform: [platform],
            __juce__functions: functions,
            __juce__registeredGlobalEventIds: [],
            __juce__sliders: [],
            __juce__toggles: [],
            __juce__comboBoxes: [],
            ...data,
          },
        };
      },
      {
        platform: this.platform,
        functions: NATIVE_FUNCTIONS,
        data: this.initialisationData,
        deferCalls: this.deferCalls,
      },
    );
  }

  /**
   * Emits "midiNotes" as the editor's timer does, once the page listens to it
   * (it subscribes after its start-up calls, which take longer in some engines).
   */
  async pushHeldNotes(page: Page, notes: number[]): Promise<void> {
    this.heldNotes = [...notes];
    await page.waitForFunction(() =>
      (window as unknown as { __plavoFakeHostListens(id: string): boolean }).__plavoFakeHostListens("midiNotes"),
    );
    await this.emit(page, "midiNotes", { notes });
  }

  /** Emits one of the editor's events. */
  async emit(page: Page, eventId: string, payload: unknown): Promise<void> {
    await page.evaluate(
      ({ eventId, json }) => {
        const juce = (window as unknown as { __JUCE__: { backend: { emitByBackend(e: string, j: string): void } } })
          .__JUCE__;
        juce.backend.emitByBackend(eventId, json);
      },
      { eventId, json: JSON.stringify(payload) },
    );
  }
}

/** x32010, the open C, as the board's (string, fret) cells to click; string 0 is left untouched. */
export const OPEN_C_CELLS: readonly (readonly [number, number])[] = [
  [1, 3],
  [2, 2],
  [3, 0],
  [4, 1],
  [5, 0],
];

/** Polls `probe` until it returns a truthy value (or throws on time-out). */
export async function until<T>(probe: () => T | Promise<T>, what: string, timeoutMs = 5000): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 25));
  }
}

/**
 * Registers the hooks of a suite that serves dist/ once and opens a fresh
 * browser for every test; `session.url` and `session.browser` are valid inside
 * the tests.
 */
export function browserPerTest(hooks: {
  beforeAll(fn: () => Promise<void>): void;
  afterAll(fn: () => Promise<void>): void;
  beforeEach(fn: () => Promise<void>): void;
  afterEach(fn: () => Promise<void>): void;
}): { readonly url: string; readonly browser: Browser } {
  let server: Awaited<ReturnType<typeof serveDist>> | undefined;
  let browser: Browser | undefined;
  hooks.beforeAll(async () => {
    server = await serveDist();
  });
  hooks.afterAll(async () => {
    await server?.close();
  });
  hooks.beforeEach(async () => {
    browser = await launchBrowser();
  });
  hooks.afterEach(async () => {
    await browser?.close();
  });
  return {
    get url() {
      return server!.url;
    },
    get browser() {
      return browser!;
    },
  };
}
