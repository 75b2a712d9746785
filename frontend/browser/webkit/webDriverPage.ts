// A stand-in for Playwright's Page and Locator over WebDriver, so that the
// browser tests written against Playwright run unchanged in WebKitGTK. It
// implements the part of their interface that the tests use, with the same
// meaning: locators are resolved again for every action, actions wait for
// their element, a locator that matches several elements refuses to act, and
// clicks are real pointer events at the element's centre that fail when
// something else is drawn there. Anything else throws, naming what is missing.
import { writeFileSync } from "node:fs";
import { WebDriverSession } from "./webDriver.ts";
import { forgetPage, hookedUrl, registerPage, type PageHooks } from "./pageHooks.ts";
import { RESOLVE_SCRIPT, type Step } from "./resolveInPage.ts";

const ACTION_TIMEOUT_MS = 5000;
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** WebDriver's code points for the named keys the tests press. */
const KEYS: Record<string, string> = {
  Tab: "\uE004",
  Enter: "\uE007",
  Shift: "\uE008",
  Control: "\uE009",
  Alt: "\uE00A",
  Escape: "\uE00C",
  " ": " ",
  Space: " ",
  End: "\uE010",
  Home: "\uE011",
  ArrowLeft: "\uE012",
  ArrowUp: "\uE013",
  ArrowRight: "\uE014",
  ArrowDown: "\uE015",
  Backspace: "\uE003",
  Delete: "\uE017",
};

type Evaluated = (arg: never) => unknown;

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

interface Target {
  count: number;
  box?: Box;
  visible?: boolean;
  /** What the pointer would hit at the element's centre, when it is not the element. */
  covered?: string;
}

/** A function (or an expression) as the text that the page evaluates. */
function source(fn: Evaluated | string): string {
  return typeof fn === "string" ? fn : fn.toString();
}

export class WebDriverPage {
  private readonly pageId: string;
  private readonly hooks: PageHooks;
  private pointer = { x: 0, y: 0 };

  readonly keyboard = {
    press: (key: string) => this.pressKey(key),
  };

  readonly mouse = {
    move: (x: number, y: number) => this.pointerActions([this.moveTo(x, y)]),
    down: () => this.pointerActions([{ type: "pointerDown", button: 0 }]),
    up: () => this.pointerActions([{ type: "pointerUp", button: 0 }]),
  };

  private constructor(
    private readonly session: WebDriverSession,
    /** The session's window that shows this page. */
    private readonly window: string,
    private readonly onClose: () => void,
  ) {
    const { id, hooks } = registerPage();
    this.pageId = id;
    this.hooks = hooks;
  }

  /** A page in the session's first window, or in a new window when `others` are open. */
  static async open(session: WebDriverSession, others: number, onClose: () => void): Promise<WebDriverPage> {
    const window =
      others === 0
        ? await session.command<string>("GET", "/window")
        : (await session.command<{ handle: string }>("POST", "/window/new", { type: "window" })).handle;
    return new WebDriverPage(session, window, onClose);
  }

  /** Sends a command to this page's window. */
  private async command<T = unknown>(method: "GET" | "POST" | "DELETE", path: string, body?: unknown): Promise<T> {
    await this.session.useWindow(this.window);
    return this.session.command<T>(method, path, body);
  }

  // ---- navigation

  async goto(url: string): Promise<void> {
    await this.command("POST", "/url", { url: hookedUrl(this.pageId, url) });
  }

  async reload(): Promise<void> {
    await this.command("POST", "/refresh");
  }

  /** Closes the page's window; the session's last window stays, showing a blank page. */
  async close(): Promise<void> {
    const windows = await this.command<string[]>("GET", "/window/handles");
    if (windows.length > 1) await this.command("DELETE", "/window");
    else await this.command("POST", "/url", { url: "about:blank" });
    forgetPage(this.pageId);
    this.onClose();
  }

  // ---- the page's own scripts

  async addInitScript(script: Evaluated | { content: string }, arg?: unknown): Promise<void> {
    this.hooks.initScripts.push(
      typeof script === "function" ? `(${script.toString()})(${JSON.stringify(arg)});` : script.content,
    );
  }

  async exposeFunction(name: string, fn: (...args: unknown[]) => unknown): Promise<void> {
    this.hooks.functions.set(name, fn);
  }

  /** Runs a function in the page (awaiting what it returns) and gives back its JSON value. */
  async evaluate<T = unknown>(fn: Evaluated | string, arg?: unknown): Promise<T> {
    const result = await this.command<{ ok?: T; error?: string }>("POST", "/execute/async", {
      script: `const done = arguments[arguments.length - 1];
        try {
          const value = (0, eval)("(" + arguments[0] + ")");
          Promise.resolve(typeof value === "function" ? value(arguments[1]) : value).then(
            (ok) => done({ ok: ok === undefined ? null : ok }),
            (e) => done({ error: String((e && e.stack) || e) }));
        } catch (e) { done({ error: String((e && e.stack) || e) }); }`,
      args: [source(fn), arg ?? null],
    });
    if (result.error !== undefined) throw new Error(`evaluate failed in WebKitGTK: ${result.error}`);
    return result.ok as T;
  }

  async waitForFunction(fn: Evaluated | string, arg?: unknown, options: { timeout?: number } = {}): Promise<void> {
    const end = Date.now() + (options.timeout ?? 30_000);
    while (!(await this.evaluate(fn, arg))) {
      if (Date.now() > end) throw new Error("waitForFunction timed out");
      await pause(25);
    }
  }

  async waitForTimeout(ms: number): Promise<void> {
    await pause(ms);
  }

  // ---- the window

  /** Sizes the window so that its viewport (innerWidth × innerHeight) is the given size. */
  async setViewportSize(size: { width: number; height: number }): Promise<unknown> {
    const inner = () => this.evaluate<[number, number]>(() => [window.innerWidth, window.innerHeight]);
    // The window's size reaches the page's media queries with the next frame.
    const settled = () =>
      this.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    for (let attempt = 0; attempt < 3; attempt++) {
      const [w, h] = await inner();
      if (w === size.width && h === size.height) return settled();
      const rect = await this.command<{ width: number; height: number }>("GET", "/window/rect");
      await this.command("POST", "/window/rect", {
        width: rect.width + size.width - w,
        height: rect.height + size.height - h,
      });
      // GTK resizes the window asynchronously.
      const end = Date.now() + 2000;
      while (Date.now() < end) {
        const [nw, nh] = await inner();
        if (nw === size.width && nh === size.height) return settled();
        await pause(25);
      }
    }
    throw new Error(`the viewport could not be made ${size.width} × ${size.height}`);
  }

  async screenshot(options: { path?: string } = {}): Promise<Buffer> {
    const png = Buffer.from(await this.command<string>("GET", "/screenshot"), "base64");
    if (options.path) writeFileSync(options.path, png);
    return png;
  }

  async emulateMedia(): Promise<void> {
    throw new Error("WebKitGTK's WebDriver cannot emulate media features (reduced motion)");
  }

  // ---- locators

  locator(selector: string): WebDriverLocator {
    return new WebDriverLocator(this, [{ css: selector }]);
  }

  getByRole(role: string, options: { name?: string; exact?: boolean } = {}): WebDriverLocator {
    return new WebDriverLocator(this, [{ role, name: options.name, exact: options.exact }]);
  }

  /** Resolves the steps in the page and runs `action` on the only match. */
  async onElements<T>(steps: Step[], action: string, arg?: unknown): Promise<T> {
    return this.evaluate<T>(`(input) => (${RESOLVE_SCRIPT})(input.steps, input.action, input.arg)`, {
      steps,
      action,
      arg: arg ?? null,
    });
  }

  // ---- input

  private moveTo(x: number, y: number) {
    this.pointer = { x: Math.round(x), y: Math.round(y) };
    return { type: "pointerMove", origin: "viewport", x: this.pointer.x, y: this.pointer.y, duration: 0 };
  }

  async pointerActions(actions: object[]): Promise<void> {
    await this.command("POST", "/actions", {
      actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }],
    });
  }

  async clickAt(x: number, y: number): Promise<void> {
    await this.pointerActions([
      this.moveTo(x, y),
      { type: "pointerDown", button: 0 },
      { type: "pointerUp", button: 0 },
    ]);
  }

  async hoverAt(x: number, y: number): Promise<void> {
    await this.pointerActions([this.moveTo(x, y)]);
  }

  async pressKey(combination: string): Promise<void> {
    const keys = combination === "+" ? ["+"] : combination.split("+");
    const values = keys.map((k) => {
      const value = KEYS[k] ?? (k.length === 1 ? k : undefined);
      if (value === undefined) throw new Error(`no WebDriver key for "${k}"`);
      return value;
    });
    const actions = [
      ...values.map((value) => ({ type: "keyDown", value })),
      ...values.reverse().map((value) => ({ type: "keyUp", value })),
    ];
    await this.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  }
}

export class WebDriverLocator {
  constructor(
    private readonly page: WebDriverPage,
    private readonly steps: Step[],
  ) {}

  locator(selector: string): WebDriverLocator {
    return new WebDriverLocator(this.page, [...this.steps, { css: selector }]);
  }

  getByRole(role: string, options: { name?: string; exact?: boolean } = {}): WebDriverLocator {
    return new WebDriverLocator(this.page, [...this.steps, { role, name: options.name, exact: options.exact }]);
  }

  filter(options: { hasText?: string }): WebDriverLocator {
    if (options.hasText === undefined) throw new Error("filter() supports only hasText");
    return new WebDriverLocator(this.page, [...this.steps, { hasText: options.hasText }]);
  }

  first(): WebDriverLocator {
    return this.nth(0);
  }

  last(): WebDriverLocator {
    return this.nth(-1);
  }

  nth(index: number): WebDriverLocator {
    return new WebDriverLocator(this.page, [...this.steps, { nth: index }]);
  }

  private describe(): string {
    return JSON.stringify(this.steps);
  }

  /** Waits until exactly one element matches and passes `ready`, then returns what the page said of it. */
  private async one(ready: (t: Target) => boolean, timeout = ACTION_TIMEOUT_MS): Promise<Target> {
    const end = Date.now() + timeout;
    for (;;) {
      const target = await this.page.onElements<Target>(this.steps, "target");
      if (target.count > 1) throw new Error(`strict mode: ${target.count} elements match ${this.describe()}`);
      if (target.count === 1 && ready(target)) return target;
      if (Date.now() > end) {
        const why = target.count === 0 ? "no element" : target.covered ? `covered by ${target.covered}` : "not visible";
        throw new Error(`timed out on ${this.describe()}: ${why}`);
      }
      await pause(25);
    }
  }

  private async act<T>(action: string, arg?: unknown): Promise<T> {
    await this.one(() => true);
    return this.page.onElements<T>(this.steps, action, arg);
  }

  async click(): Promise<void> {
    await this.page.onElements(this.steps, "scrollIntoView");
    const { box } = await this.one((t) => t.visible === true && !t.covered);
    await this.page.clickAt(box!.x + box!.width / 2, box!.y + box!.height / 2);
  }

  async hover(): Promise<void> {
    const { box } = await this.one((t) => t.visible === true);
    await this.page.hoverAt(box!.x + box!.width / 2, box!.y + box!.height / 2);
  }

  async waitFor(options: { state?: "attached" | "detached" | "visible" | "hidden"; timeout?: number } = {}) {
    const state = options.state ?? "visible";
    const end = Date.now() + (options.timeout ?? 30_000);
    for (;;) {
      const t = await this.page.onElements<Target>(this.steps, "target");
      const met =
        state === "attached"
          ? t.count > 0
          : state === "detached"
            ? t.count === 0
            : state === "visible"
              ? t.count > 0 && t.visible === true
              : t.count === 0 || t.visible !== true;
      if (met) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${this.describe()} to be ${state}`);
      await pause(25);
    }
  }

  async count(): Promise<number> {
    return (await this.page.onElements<Target>(this.steps, "target")).count;
  }

  async isVisible(): Promise<boolean> {
    const t = await this.page.onElements<Target>(this.steps, "target");
    if (t.count > 1) throw new Error(`strict mode: ${t.count} elements match ${this.describe()}`);
    return t.count === 1 && t.visible === true;
  }

  async boundingBox(): Promise<Box | null> {
    return (await this.one(() => true)).box ?? null;
  }

  textContent(): Promise<string | null> {
    return this.act("textContent");
  }

  getAttribute(name: string): Promise<string | null> {
    return this.act("getAttribute", name);
  }

  isDisabled(): Promise<boolean> {
    return this.act("isDisabled");
  }

  inputValue(): Promise<string> {
    return this.act("inputValue");
  }

  async focus(): Promise<void> {
    await this.act("focus");
  }

  async fill(text: string): Promise<void> {
    await this.act("fill", text);
  }

  async press(key: string): Promise<void> {
    await this.act("focus");
    await this.page.pressKey(key);
  }

  async allTextContents(): Promise<string[]> {
    return this.page.onElements(this.steps, "allTextContents");
  }

  async evaluateAll<T>(fn: (elements: Element[], arg: never) => T, arg?: unknown): Promise<T> {
    return this.page.onElements(this.steps, "evaluateAll", { fn: fn.toString(), arg: arg ?? null });
  }
}
