// The grip's chord charts under the plug-in's host (a fake one that records
// every native call): the "Chart" buttons save the chord and the recall as
// SVG, PNG and ChordPro files through the host, named like their MIDI files;
// on a page-drag host the chord's diagram drags out as an SVG file; the host's
// word that a chart could not be written becomes a notice. The PNG each
// engine draws is left in $PLAVO_SCREENSHOTS/charts/<engine>-chord.png.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { PNG } from "pngjs";
import { browserPerTest, ENGINE, FakeHost, OPEN_C_CELLS, until } from "./harness.ts";

const session = browserPerTest({ beforeAll, afterAll, beforeEach, afterEach });
const SHOTS = join(process.env.PLAVO_SCREENSHOTS ?? "/tmp/plavo-screenshots", "charts");

async function hostPage(platform: string, data: Record<string, unknown[]> = {}, prepare = (_: FakeHost) => {}) {
  const host = new FakeHost(platform, data);
  prepare(host);
  const page = await session.browser.context.newPage();
  await host.install(page);
  await page.goto(session.url);
  await page.locator(".board").waitFor();
  for (const [s, f] of OPEN_C_CELLS) await page.locator(`.fret-cell[data-s="${s}"][data-f="${f}"]`).click();
  await page.locator(".recall-chip").waitFor();
  return { page, host };
}

/** Chooses a form from a chart button's menu. */
async function saveChart(page: Page, which: "is-chord" | "is-recall", format: string): Promise<void> {
  await page.locator(`.drag-grip-chart.${which}`).click();
  await page.locator(`.chart-menu-option[data-format="${format}"]`).click();
  await until(async () => (await page.locator(".chart-menu").count()) === 0, "the menu to close");
}

const bytesOf = (base64: unknown) => Buffer.from(String(base64), "base64");

describe("chord charts through the host", () => {
  it("saves the chord as SVG, PNG and ChordPro, and the recall as a chart", async () => {
    const { page, host } = await hostPage("windows");
    const chart = page.locator(".drag-grip-chart.is-chord");
    expect([await chart.textContent(), await chart.getAttribute("title")]).toEqual(["Chart", "Save as a chord chart…"]);
    for (const format of ["svg", "png", "cho"]) await saveChart(page, "is-chord", format);
    await until(() => host.callsOf("exportFile").length === 3, "three exportFile calls");
    const calls = host.callsOf("exportFile").map((c) => c.params);
    expect(calls.map(([, label, format]) => [label, format])).toEqual([
      ["C", "svg"],
      ["C", "png"],
      ["C", "cho"],
    ]);

    const svg = bytesOf(calls[0][0]).toString("utf8");
    expect(svg.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg"')).toBe(
      true,
    );
    expect(svg).toContain("<title>C</title>");

    // The PNG: the SVG drawn at twice its 151 x 189 pixels.
    const png = bytesOf(calls[1][0]);
    mkdirSync(SHOTS, { recursive: true });
    writeFileSync(join(SHOTS, `${ENGINE}-chord.png`), png);
    const picture = PNG.sync.read(png);
    expect([picture.width, picture.height]).toEqual([302, 378]);
    // Not a blank canvas: the nut's ink is there, a third of the way along its width.
    const at = (x: number, y: number) => [
      ...picture.data.subarray((y * picture.width + x) * 4, (y * picture.width + x) * 4 + 3),
    ];
    expect(at(151, 98)).toEqual([0x1f, 0x1b, 0x16]);

    expect(bytesOf(calls[2][0]).toString("utf8")).toBe(
      ["{title: C}", "{define: C base-fret 1 frets x 3 2 0 1 0}", "[C]", ""].join("\n"),
    );

    await saveChart(page, "is-recall", "cho");
    await until(() => host.callsOf("exportFile").length === 4, "the recall's exportFile");
    const [content, label, format] = host.callsOf("exportFile")[3].params;
    expect([label, format]).toEqual(["C", "cho"]);
    expect(bytesOf(content).toString("utf8")).toContain("{define: C base-fret 1 frets x 3 2 0 1 0}\n[C]\n");
    // The MIDI export is untouched.
    expect(host.callsOf("exportMidi")).toEqual([]);
  });

  it("drags the chord's diagram out as the SVG file the host prepared, on a page-drag host", async () => {
    const uri = (label: string) => `file:///tmp/Plavo/${label}.svg`;
    const { page, host } = await hostPage("linux", { fileDrag: ["page"] }, (h) => {
      h.answers.set("armDragFile", (params) => uri(String(params[1])));
    });
    await page.evaluate(() => {
      const w = window as unknown as { drags: { uris: string; allowed: string }[] };
      w.drags = [];
      document.addEventListener("dragstart", (e) => {
        w.drags.push({ uris: e.dataTransfer!.getData("text/uri-list"), allowed: e.dataTransfer!.effectAllowed });
      });
    });
    const handle = page.locator(".drag-grip-diagram");
    expect(await handle.getAttribute("title")).toBe("Drag the chord diagram out as an SVG file");
    const box = (await handle.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await until(() => host.callsOf("armDragFile").length === 1, "armDragFile");
    const [content, label, format, ...rect] = host.callsOf("armDragFile")[0].params;
    expect([label, format]).toEqual(["C", "svg"]);
    expect(bytesOf(content).toString("utf8")).toContain("<title>C</title>");
    expect(rect).toHaveLength(4);

    // WebDriver's pointer events in WebKitGTK do not start the engine's own drag.
    if (ENGINE === "webkit") return;
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    await page.mouse.down();
    for (let dy = 1; dy <= 12; dy++) await page.mouse.move(x, y - dy);
    await page.mouse.move(x + 40, y - 100);
    await page.mouse.up();
    await until(() => host.callsOf("beginDragFile").length === 1, "beginDragFile");
    expect(host.callsOf("beginDragFile")[0].params.slice(1)).toEqual(["C", "svg"]);
    expect(await page.evaluate(() => (window as unknown as { drags: unknown[] }).drags)).toEqual([
      { uris: uri("C"), allowed: "copy" },
    ]);
  });

  it("has no diagram handle where the host runs the drag, and tells of a chart the host could not write", async () => {
    const { page, host } = await hostPage("windows");
    expect(await page.locator(".drag-grip-diagram").count()).toBe(0);
    const notice = page.locator(".file-notice");
    await host.emit(page, "midiFileFailed", { action: "chart" });
    expect(await notice.textContent()).toBe("The chart could not be saved.");
  });
});
