// The page's look: the style sheet, embedded faces and layouts, with
// screenshots of both layouts kept in PLAVO_SCREENSHOTS (default /tmp).
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { mkdirSync, readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { DIST, ENGINE, launchBrowser, serveDist, type Browser } from "./harness.ts";

const SHOTS = process.env.PLAVO_SCREENSHOTS ?? "/tmp/plavo-screenshots";

let server: Awaited<ReturnType<typeof serveDist>>;
let browser: Browser;

beforeAll(async () => {
  server = await serveDist();
  browser = await launchBrowser();
  mkdirSync(SHOTS, { recursive: true });
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

describe("look", () => {
  it("ships one style sheet that carries its faces and refers to no other file", () => {
    const assets = readdirSync(join(DIST, "assets"));
    const sheets = assets.filter((f) => f.endsWith(".css"));
    expect(sheets).toHaveLength(1);
    expect(assets.filter((f) => !/^index-[\w-]+\.(js|css)$/.test(f))).toEqual([]);
    const css = readFileSync(join(DIST, "assets", sheets[0]), "utf8");
    expect(css.match(/url\(data:font\/woff2;base64,/g)).toHaveLength(2);
    const external = [...css.matchAll(/url\(\s*["']?([^"')]+)/g)]
      .map((m) => m[1])
      .filter((u) => !/^(data:|#|%23)/.test(u));
    expect(external).toEqual([]);
  });

  it("draws the normal layout as ink on paper with the embedded faces", async () => {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.locator(".board").waitFor();
    await page.locator('.fret-cell[data-s="1"][data-f="3"]').click();
    const look = await page.evaluate(async () => {
      await document.fonts.ready;
      const loaded = async (family: string, text: string) => {
        const faces = await document.fonts.load(`16px "${family}"`, text);
        return faces.map((f) => `${f.family.replace(/"/g, "")} ${f.status}`);
      };
      return {
        page: getComputedStyle(document.body).backgroundColor,
        board: getComputedStyle(document.querySelector(".board")!).backgroundColor,
        script: await loaded("Reenie Beanie", "plavo"),
        display: await loaded("Patrick Hand", "voicings"),
        scrolls: document.documentElement.scrollHeight > window.innerHeight,
      };
    });
    expect(look).toEqual({
      page: "rgb(237, 230, 214)",
      board: "rgb(231, 222, 201)",
      script: ["Reenie Beanie loaded"],
      display: ["Patrick Hand loaded"],
      scrolls: false,
    });
    await page.screenshot({ path: join(SHOTS, "normal.png") });
    await page.close();
  });

  it("draws the compact layout with the sketch filters", async () => {
    const page = await browser.context.newPage();
    await page.goto(server.url + "?m4l=1");
    await page.locator(".shell.compact").waitFor();
    await page.locator('.fret-cell[data-s="1"][data-f="3"]').click();
    const sketch = await page.evaluate(() => {
      const cell = document.querySelector('.fret-cell[data-s="1"][data-f="3"]')!;
      const token = cell.querySelector(".token")!;
      return {
        filters: [...document.querySelectorAll("filter")].map((f) => f.id),
        string: getComputedStyle(cell, "::before").filter,
        fret: getComputedStyle(cell, "::after").filter,
        outline: getComputedStyle(token, "::after").filter,
        token: getComputedStyle(token).width,
        noise: getComputedStyle(document.querySelector(".shell")!).backgroundImage.startsWith(
          'url("data:image/svg+xml',
        ),
      };
    });
    expect(sketch).toEqual({
      filters: ["wobble1", "wobble2", "rough"],
      string: 'url("#wobble1")',
      fret: 'url("#wobble2")',
      outline: 'url("#rough")',
      token: "14px",
      noise: true,
    });
    await page.screenshot({ path: join(SHOTS, "compact.png") });
    await page.close();
  });

  it("fades each new chord symbol in on the element that shows it", async () => {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.locator(".board").waitFor();
    // The first symbol's own fade-in starts with the first frames; listen after them.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await page.evaluate(() => {
      const symbol = document.querySelector(".sb-symbol")!;
      const w = window as unknown as { fades: string[]; symbol: Element };
      w.fades = [];
      w.symbol = symbol;
      symbol.addEventListener("animationstart", (e) => w.fades.push((e as AnimationEvent).animationName));
    });
    const texts: (string | null)[] = [];
    for (const [s, f] of [
      [1, 3],
      [2, 2],
    ]) {
      await page.locator(`.fret-cell[data-s="${s}"][data-f="${f}"]`).click();
      await page.waitForFunction((n) => (window as unknown as { fades: string[] }).fades.length >= n, texts.length + 1);
      texts.push(await page.locator(".sb-symbol").textContent());
    }
    const fades = await page.evaluate(() => {
      const w = window as unknown as { fades: string[]; symbol: Element };
      return { names: w.fades, sameElement: document.querySelector(".sb-symbol") === w.symbol };
    });
    expect(new Set(["—", ...texts]).size).toBe(3);
    expect(fades).toEqual({ names: ["symbol-in-again", "symbol-in"], sameElement: true });
    await page.close();
  });

  it("stacks or lines up the stage by width and trims narrow windows", async () => {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.locator(".board").waitFor();
    const frame = () =>
      page.evaluate(() => ({
        stage: getComputedStyle(document.querySelector(".stage")!).flexDirection,
        context: getComputedStyle(document.querySelector(".sb-context")!).display,
        tabs: getComputedStyle(document.querySelector(".module-tabs")!).display,
        scrolls:
          document.documentElement.scrollHeight > window.innerHeight ||
          document.documentElement.scrollWidth > window.innerWidth,
      }));
    await page.setViewportSize({ width: 1120, height: 600 });
    expect(await frame()).toEqual({ stage: "row", context: "flex", tabs: "flex", scrolls: false });
    await page.setViewportSize({ width: 1119, height: 600 });
    expect((await frame()).stage).toBe("column");
    await page.setViewportSize({ width: 640, height: 480 });
    expect(await frame()).toEqual({ stage: "column", context: "none", tabs: "none", scrolls: false });
    // Between the narrow rules and the editor's smallest width, nothing runs out of the page either.
    for (const width of [641, 720, 819]) {
      await page.setViewportSize({ width, height: 540 });
      const cut = await page.evaluate(() =>
        [...document.querySelectorAll(".statusbar, .transport, .transport button, .statusbar [role=button]")]
          .filter((el) => el.scrollWidth > el.clientWidth + 1 || el.getBoundingClientRect().right > innerWidth)
          .map((el) => el.className || el.textContent),
      );
      expect(cut, `cut off at ${width} px`).toEqual([]);
    }
    await page.close();
  });

  // WebKitGTK's WebDriver has no way to ask for reduced motion (no media emulation).
  it.skipIf(ENGINE === "webkit")("honours reduced motion", async () => {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.locator(".board").waitFor();
    await page.emulateMedia({ reducedMotion: "reduce" });
    await page.locator('.fret-cell[data-s="2"][data-f="2"]').click();
    const animation = await page.evaluate(
      () => getComputedStyle(document.querySelector(".token.is-bass")!).animationName,
    );
    expect(animation).toBe("none");
    await page.close();
  });
});
