// The page as it is drawn, in both engines it runs in: Chromium and WebKitGTK
// (the editor's engine on Linux). For every editor size from the smallest to
// 1600 × 1000, both layouts, 3 to 8 strings and both hands, after the pointer
// has moved over the page: every string row lies inside the board, the cell
// drawn at a row's middle is that row's cell, the rows are as high in one
// engine as in the other, and a click where a string and a fret are drawn
// plays that string and fret. Then each layout's screenshot in each engine
// against its own committed reference, and the geometry of the board, the
// piano, the status bar and the drag grip compared between the engines.
//
// It drives both engines itself, so it runs once, in the WebKitGTK pass of
// scripts/test-browser.sh (which has the X display WebKitGTK needs).
// PLAVO_UPDATE_SCREENSHOTS=1 writes the references anew.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { ENGINE, FakeHost, launchBrowser, serveDist, until, type Browser, type Engine } from "./harness.ts";
import { comparePngs, picturesMatch } from "./pngCompare.ts";

const ENGINES: Engine[] = ["chromium", "webkit"];
const SHOTS = process.env.PLAVO_SCREENSHOTS ?? "/tmp/plavo-screenshots";
const REFERENCES = join(import.meta.dirname, "screenshots");
/** The README's picture of the editor: the normal layout in WebKitGTK, kept equal to its reference. */
const README_PICTURE = {
  engine: "webkit",
  look: "normal",
  path: join(import.meta.dirname, "..", "..", "docs", "editor.png"),
};
const UPDATE = process.env.PLAVO_UPDATE_SCREENSHOTS === "1";

/** The editor's sizes: the smallest it allows, the default, the side-by-side stage, a large window. */
const SIZES = [
  { width: 820, height: 540 },
  { width: 920, height: 560 },
  { width: 1200, height: 720 },
  { width: 1600, height: 1000 },
];

/** Open strings, lowest first, of a tuning with 3 to 8 strings. */
const tuningOf = (count: number) => [30, 35, 40, 45, 50, 55, 59, 64].slice(8 - Math.max(count, 6)).slice(0, count);

interface Scene {
  width: number;
  height: number;
  compact: boolean;
  strings: number;
  leftHanded: boolean;
}

const sceneName = (s: Scene) =>
  `${s.width}x${s.height} ${s.compact ? "compact" : "normal"} ${s.strings} strings${s.leftHanded ? " left-handed" : ""}`;

interface Row {
  s: number;
  top: number;
  height: number;
  /** The middle of the row's fret-1 cell: where its string line is drawn. */
  x: number;
  y: number;
  /** The string and fret of the cell drawn there. */
  hit: string | null;
}

interface Drawn {
  board: { top: number; bottom: number; left: number; right: number };
  rows: Row[];
}

/** Every string row of the board as the engine lays it out and draws it. */
function measureBoard(): Drawn {
  const board = document.querySelector(".board")!;
  const b = board.getBoundingClientRect();
  const rows = [...document.querySelectorAll<HTMLElement>('.fret-cell[data-f="1"]')].map((cell) => {
    const r = cell.getBoundingClientRect();
    const x = r.left + r.width / 2;
    const y = r.top + r.height / 2;
    const hit = document.elementFromPoint(x, y)?.closest<HTMLElement>(".fret-cell");
    return {
      s: Number(cell.dataset.s),
      top: r.top,
      height: r.height,
      x,
      y,
      hit: hit ? `${hit.dataset.s}/${hit.dataset.f}` : null,
    };
  });
  return { board: { top: b.top, bottom: b.bottom, left: b.left, right: b.right }, rows };
}

/** The page under a fake Linux host (so the drag grip is there), one per engine. */
async function openPage(browser: Browser, url: string) {
  const host = new FakeHost("linux", { fileDrag: ["page"] });
  const page = await browser.context.newPage();
  await host.install(page);
  await page.goto(url);
  await page.locator(".board").waitFor();
  return { page, host };
}

/** Loads the page again with the scene's tuning, hand and layout, and moves the pointer over it. */
async function showScene(page: Page, host: FakeHost, url: string, scene: Scene): Promise<void> {
  const tuning = { id: "test-tuning", name: `${scene.strings} strings`, strings: tuningOf(scene.strings) };
  await page.evaluate(
    (records) => {
      localStorage.clear();
      for (const [key, value] of Object.entries(records)) localStorage.setItem(key, JSON.stringify(value));
    },
    {
      "plavo.customTunings.v1": [tuning],
      "plavo.selection.v1": { tuningId: tuning.id, capo: 0 },
      "plavo.settings.v1": { flipStrings: false, cyclerHintDismissed: true, leftHanded: scene.leftHanded },
    },
  );
  // Leave the page first: it writes its state as it goes, and the scene starts from none.
  await page.goto("about:blank");
  host.uiState = "";
  host.calls = [];
  await page.setViewportSize({ width: scene.width, height: scene.height });
  await page.goto(url + (scene.compact ? "?m4l=1" : ""));
  await page.locator(".board").waitFor();
  await until(
    async () => (await page.locator('.fret-cell[data-f="1"]').count()) === scene.strings,
    `${scene.strings} string rows`,
  );
  // A restyle after the first paint is what once moved the rows: hover the page.
  await page.mouse.move(scene.width / 2, scene.height / 2);
  await page.mouse.move(scene.width / 3, scene.height / 3);
  await settle(page);
}

/** Waits until nothing animates and two frames have passed. */
async function settle(page: Page): Promise<void> {
  await page.evaluate(async () => {
    await document.fonts.ready;
    for (let i = 0; i < 100 && document.getAnimations().some((a) => a.playState === "running"); i++)
      await new Promise((r) => setTimeout(r, 20));
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  });
}

/** Boxes (left, top, width, height) of what the page draws, by part. */
function measureLook(): Record<string, number[][]> {
  const boxes = (selector: string) =>
    [...document.querySelectorAll(selector)].map((el) => {
      const r = el.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
  return {
    "string lines": [...document.querySelectorAll('.fret-cell[data-f="1"]')].map((cell) => {
      const r = cell.getBoundingClientRect();
      return [r.left, r.top + r.height / 2];
    }),
    "board cells": boxes(".fret-cell"),
    tokens: boxes(".token.is-lit, .token.is-bass"),
    piano: boxes(".piano, .piano .key"),
    "status bar": boxes(".statusbar"),
    "drag grip": boxes(".drag-grip"),
  };
}

/** Where two engines' boxes differ by more than a pixel. */
function lookDifferences(name: string, a: Record<string, number[][]>, b: Record<string, number[][]>): string[] {
  const faults: string[] = [];
  for (const part of Object.keys(a)) {
    if (a[part].length !== b[part].length) {
      faults.push(`${name}: ${a[part].length} ${part} in Chromium, ${b[part].length} in WebKitGTK`);
      continue;
    }
    const i = a[part].findIndex((box, k) => box.some((v, j) => Math.abs(v - b[part][k][j]) > 1));
    if (i >= 0)
      faults.push(
        `${name}: ${part} #${i} at ${a[part][i].map(Math.round)} in Chromium, ${b[part][i].map(Math.round)} in WebKitGTK`,
      );
  }
  return faults;
}

/** The layouts whose screenshots are kept, each with a C major chord clicked on the board. */
const LOOKS: (Scene & { name: string })[] = [
  { name: "normal", width: 920, height: 560, compact: false, strings: 6, leftHanded: false },
  { name: "compact", width: 920, height: 560, compact: true, strings: 6, leftHanded: false },
  { name: "smallest", width: 820, height: 540, compact: false, strings: 6, leftHanded: false },
  { name: "side-by-side", width: 1200, height: 720, compact: false, strings: 6, leftHanded: false },
  { name: "large", width: 1600, height: 1000, compact: false, strings: 6, leftHanded: false },
  { name: "left-handed", width: 920, height: 560, compact: false, strings: 6, leftHanded: true },
  { name: "seven-strings", width: 920, height: 560, compact: false, strings: 7, leftHanded: false },
];

const scenes: Scene[] = SIZES.flatMap((size) =>
  [false, true].flatMap((compact) =>
    [3, 4, 5, 6, 7, 8].flatMap((strings) =>
      [false, true].map((leftHanded) => ({ ...size, compact, strings, leftHanded })),
    ),
  ),
);

describe.skipIf(ENGINE !== "webkit")("the page as drawn in Chromium and WebKitGTK", () => {
  let server: Awaited<ReturnType<typeof serveDist>>;
  const browsers = new Map<Engine, Browser>();

  beforeAll(async () => {
    server = await serveDist();
    for (const engine of ENGINES) browsers.set(engine, await launchBrowser(undefined, engine));
    mkdirSync(SHOTS, { recursive: true });
  });
  afterAll(async () => {
    for (const browser of browsers.values()) await browser.close();
    await server?.close();
  });

  it("draws every string inside the board, rows alike in both engines, and plays the string and fret clicked", async () => {
    const drawn = new Map<string, Map<Engine, Drawn>>();
    const faults: string[] = [];
    for (const engine of ENGINES) {
      const { page, host } = await openPage(browsers.get(engine)!, server.url);
      for (const scene of scenes) {
        const name = `${engine} ${sceneName(scene)}`;
        await showScene(page, host, server.url, scene);
        const board = await page.evaluate(measureBoard);
        if (!drawn.has(sceneName(scene))) drawn.set(sceneName(scene), new Map());
        drawn.get(sceneName(scene))!.set(engine, board);
        for (const row of board.rows) {
          if (row.y < board.board.top || row.y > board.board.bottom)
            faults.push(`${name}: string ${row.s} outside the board`);
          if (row.hit !== `${row.s}/1`) faults.push(`${name}: string ${row.s} fret 1 is drawn over ${row.hit}`);
        }
        // Click where the lowest string's fret 2 and the highest string's fret 3 are drawn.
        const lowest = board.rows.find((r) => r.s === 0)!;
        const highest = board.rows.find((r) => r.s === scene.strings - 1)!;
        const fretX = (row: Row, fret: number) =>
          page.evaluate(
            ([s, f]) => {
              const r = document.querySelector(`.fret-cell[data-s="${s}"][data-f="${f}"]`)!.getBoundingClientRect();
              return r.left + r.width / 2;
            },
            [row.s, fret],
          );
        await page.mouse.move(await fretX(lowest, 2), lowest.y);
        await page.mouse.down();
        await page.mouse.up();
        await page.mouse.move(await fretX(highest, 3), highest.y);
        await page.mouse.down();
        await page.mouse.up();
        const tuning = tuningOf(scene.strings);
        const wanted = [tuning[0] + 2, tuning[scene.strings - 1] + 3].join(",");
        // Generous: on a busy 2-core machine WebKitGTK has taken over 3 s to deliver the second click.
        try {
          await until(() => host.callsOf("sendNotes").at(-1)?.params[0]?.toString() === wanted, "preview", 10000);
        } catch {
          faults.push(`${name}: the clicks played ${host.callsOf("sendNotes").at(-1)?.params[0]}, not ${wanted}`);
        }
      }
      await page.close();
    }
    for (const [name, byEngine] of drawn) {
      const [a, b] = ENGINES.map((e) => byEngine.get(e)!);
      a.rows.forEach((row, i) => {
        if (Math.abs(row.height - b.rows[i].height) > 1 || Math.abs(row.top - b.rows[i].top) > 1)
          faults.push(
            `${name}: string ${row.s} is ${row.height} px high at ${row.top} in Chromium, ${b.rows[i].height} px at ${b.rows[i].top} in WebKitGTK`,
          );
      });
    }
    expect(faults).toEqual([]);
  }, 600_000);

  it("draws each layout as its reference pictures show, with the same geometry in both engines", async () => {
    const faults: string[] = [];
    const looks = new Map<string, Record<string, number[][]>[]>();
    for (const engine of ENGINES) {
      const { page, host } = await openPage(browsers.get(engine)!, server.url);
      mkdirSync(join(REFERENCES, engine), { recursive: true });
      for (const look of LOOKS) {
        await showScene(page, host, server.url, look);
        // C major: A string fret 3, D string fret 2, B string fret 1.
        for (const [s, f] of [
          [look.strings - 5, 3],
          [look.strings - 4, 2],
          [look.strings - 2, 1],
        ])
          await page.locator(`.fret-cell[data-s="${s}"][data-f="${f}"]`).click();
        await page.mouse.move(4, look.height - 4);
        await page.waitForTimeout(300);
        await settle(page);
        if (!looks.has(look.name)) looks.set(look.name, []);
        looks.get(look.name)!.push(await page.evaluate(measureLook));
        const shot = await page.screenshot({ path: join(SHOTS, `${engine}-${look.name}.png`) });
        const reference = join(REFERENCES, engine, `${look.name}.png`);
        if (engine === README_PICTURE.engine && look.name === README_PICTURE.look) {
          if (UPDATE) writeFileSync(README_PICTURE.path, shot);
          else if (!picturesMatch(comparePngs(readFileSync(README_PICTURE.path), shot)))
            faults.push(`the README's picture ${README_PICTURE.path} is not the editor as drawn now`);
        }
        if (UPDATE || !existsSync(reference)) {
          writeFileSync(reference, shot);
          if (!UPDATE)
            faults.push(`${engine} ${look.name}: no reference picture; one was written, look at it and commit it`);
          continue;
        }
        const difference = comparePngs(readFileSync(reference), shot);
        if (!picturesMatch(difference))
          faults.push(
            `${engine} ${look.name}: ${difference.mismatch ?? `${difference.differing} of ${difference.total} pixels`} differ from the reference (see ${SHOTS})`,
          );
      }
      await page.close();
    }
    for (const [name, [chromium, webkit]] of looks) faults.push(...lookDifferences(name, chromium, webkit));
    expect(faults).toEqual([]);
  }, 300_000);
});
