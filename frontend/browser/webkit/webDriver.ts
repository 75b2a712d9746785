// A small client of the W3C WebDriver protocol for WebKitGTK: it starts
// Debian's WebKitWebDriver on a free loopback port, opens one session that
// drives WebKitGTK's MiniBrowser (the engine the editor embeds on Linux) and
// sends commands to it. It needs an X display (the test scripts start Xvfb).
import { spawn, type ChildProcess } from "node:child_process";
import { createServer } from "node:net";

export const WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver";
export const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

/** The key under which WebDriver wraps a reference to a page element. */
export const ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";

async function freePort(): Promise<number> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as { port: number };
  await new Promise<void>((resolve) => server.close(() => resolve()));
  return port;
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export class WebDriverSession {
  private constructor(
    private readonly driver: ChildProcess,
    private readonly base: string,
    readonly id: string,
  ) {}

  /** Starts a driver of its own and opens a MiniBrowser session in it. */
  static async start(): Promise<WebDriverSession> {
    if (!process.env.DISPLAY) throw new Error("WebKitGTK needs an X display: run under scripts/test-browser.sh");
    const port = await freePort();
    const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`, "--host=127.0.0.1"], { stdio: "ignore" });
    const base = `http://127.0.0.1:${port}`;
    for (let tries = 0; ; tries++) {
      try {
        const status = await fetch(`${base}/status`);
        if (status.ok) break;
      } catch {
        // not listening yet
      }
      if (tries > 100) {
        driver.kill();
        throw new Error(`${WEBKIT_DRIVER} did not start`);
      }
      await pause(50);
    }
    const capabilities = {
      alwaysMatch: { "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] } },
    };
    const response = await fetch(`${base}/session`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ capabilities }),
    });
    const { value } = (await response.json()) as { value: { sessionId?: string; message?: string } };
    if (!value.sessionId) {
      driver.kill();
      throw new Error(`no WebKitGTK session: ${value.message}`);
    }
    return new WebDriverSession(driver, base, value.sessionId);
  }

  /** Sends one command of the session; WebDriver errors become exceptions. */
  async command<T = unknown>(method: "GET" | "POST" | "DELETE", path: string, body?: unknown): Promise<T> {
    const response = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      headers: { "content-type": "application/json" },
      body: method === "POST" ? JSON.stringify(body ?? {}) : undefined,
    });
    const { value } = (await response.json()) as { value: T & { error?: string; message?: string } };
    if (value && typeof value === "object" && "error" in value && value.error)
      throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  }

  private currentWindow?: string;

  /** Makes the window the target of the following commands. */
  async useWindow(handle: string): Promise<void> {
    if (this.currentWindow === handle) return;
    await this.command("POST", "/window", { handle });
    this.currentWindow = handle;
  }

  async close(): Promise<void> {
    try {
      await this.command("DELETE", "");
    } finally {
      this.driver.kill();
    }
  }
}
