// The page's look: the style sheet, embedded faces and layouts, with
// screenshots of both layouts kept in PLAVO_SCREENSHOTS (default /tmp).
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser, serveDist, type Browser } from "./harness.ts";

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
  it("draws the normal layout as ink on paper with the embedded faces", async () => {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.locator(".board").waitFor();
    await page.locator('.fret-cell[data-s="1"][data-f="3"]').click();
    await page.evaluate(() => document.fonts.ready);
    const look = await page.evaluate(() => ({
      page: getComputedStyle(document.body).backgroundColor,
      board: getComputedStyle(document.querySelector(".board")!).backgroundColor,
      script: document.fonts.check('30px "Reenie Beanie"', "plavo"),
      display: document.fonts.check('15px "Patrick Hand"', "voicings"),
      scrolls: document.documentElement.scrollHeight > window.innerHeight,
    }));
    expect(look).toEqual({
      page: "rgb(237, 230, 214)",
      board: "rgb(231, 222, 201)",
      script: true,
      display: true,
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
    const filters = await page.evaluate(() => [...document.querySelectorAll("filter")].map((f) => f.id));
    expect(filters).toEqual(["wobble1", "wobble2", "rough"]);
    await page.screenshot({ path: join(SHOTS, "compact.png") });
    await page.close();
  });
});
