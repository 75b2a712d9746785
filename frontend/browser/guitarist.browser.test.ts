// Left-handed board, capo suggestions for the recent chords and the chip that
// names what a voicing leaves out, under the fake plug-in host. Screenshots of
// the mirrored board and the capo list go to PLAVO_SCREENSHOTS.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { FakeHost, browserPerTest, until } from "./harness.ts";

const SHOTS = process.env.PLAVO_SCREENSHOTS ?? "/tmp/plavo-screenshots";

const session = browserPerTest({ beforeAll, afterAll, beforeEach, afterEach });

beforeAll(() => {
  mkdirSync(SHOTS, { recursive: true });
});

interface Stored {
  symbol: string;
  shape: (number | "x" | null)[];
  notes: number[];
}

/** The page under a fake host whose project holds these recent chords (and this chord on the board). */
async function hostPage(options: { recall?: Stored[]; grip?: Stored | null; query?: string } = {}) {
  const host = new FakeHost();
  if (options.recall)
    host.uiState = JSON.stringify({ recallStrip: { v: 1, recall: options.recall, grip: options.grip ?? null } });
  const page = await session.browser.context.newPage();
  await host.install(page);
  await page.goto(session.url + (options.query ?? ""));
  await page.locator(".board").waitFor();
  return { page, host };
}

const cell = (page: Page, s: number, f: number) => page.locator(`.fret-cell[data-s="${s}"][data-f="${f}"]`);
const centreX = async (page: Page, selector: string) => {
  const box = (await page.locator(selector).first().boundingBox())!;
  return box.x + box.width / 2;
};
const focusedCell = (page: Page) =>
  page.evaluate(() => {
    const el = document.activeElement as HTMLElement;
    return [Number(el.dataset.s), Number(el.dataset.f)];
  });

async function turnLeftHanded(page: Page): Promise<void> {
  await page.locator(".settings-gear").click();
  await page.locator(".settings-row").filter({ hasText: "Left-handed" }).click();
  await page.locator(".tuning-overlay-close").click();
}

describe("left-handed board", () => {
  it("offers the row, mirrors the board and saves the setting", async () => {
    const { page, host } = await hostPage();
    await page.locator(".settings-gear").click();
    const row = page.locator(".settings-row").filter({ hasText: "Left-handed" });
    expect(await row.locator(".settings-row-value").textContent()).toBe("Off");
    expect(await row.getAttribute("aria-pressed")).toBe("false");
    expect(await row.getAttribute("title")).toBe(
      "Mirror the fretboard for a left-handed player — display only, the chords are unchanged",
    );
    // beside "Flip strings"
    expect(await page.locator(".settings-row-label").allTextContents()).toEqual(["Flip strings", "Left-handed"]);

    const rowOf = (s: number) => page.locator(`.fret-cell[data-s="${s}"]`);
    expect(await centreX(page, '.fret-cell[data-s="5"][data-f="0"]')).toBeLessThan(
      await centreX(page, '.fret-cell[data-s="5"][data-f="1"]'),
    );

    await row.click();
    expect(await row.locator(".settings-row-value").textContent()).toBe("On");
    expect(await row.getAttribute("aria-pressed")).toBe("true");
    await until(() => host.uiState.includes('"leftHanded":true'), "saved setting");

    // Labels at the right edge, then the open column, then frets 1, 2, ... leftwards.
    const label = await centreX(page, ".string-label");
    const open = await centreX(page, '.fret-cell[data-s="5"][data-f="0"]');
    const fret1 = await centreX(page, '.fret-cell[data-s="5"][data-f="1"]');
    const fret15 = await centreX(page, '.fret-cell[data-s="5"][data-f="15"]');
    expect(label).toBeGreaterThan(open);
    expect(open).toBeGreaterThan(fret1);
    expect(fret1).toBeGreaterThan(fret15);
    // The header's numbers read 15 ... 1 from left to right, each over its fret.
    const nums = await page.locator(".fret-num").evaluateAll((els) =>
      els
        .map((el) => ({ text: el.textContent, x: el.getBoundingClientRect().x }))
        .sort((a, b) => a.x - b.x)
        .map((n) => n.text),
    );
    expect(nums).toEqual(Array.from({ length: 15 }, (_, i) => String(15 - i)));
    expect(
      Math.abs(
        (await centreX(page, ".fret-num.is-marker")) - (await centreX(page, '.fret-cell[data-s="5"][data-f="3"]')),
      ),
    ).toBeLessThan(2);
    // Rows are unchanged: string 1 on top.
    expect(
      await rowOf(5)
        .first()
        .boundingBox()
        .then((b) => b!.y),
    ).toBeLessThan(
      await rowOf(0)
        .first()
        .boundingBox()
        .then((b) => b!.y),
    );

    // The chords are unchanged: C on the A string's third fret still reads C.
    await cell(page, 1, 3).click();
    expect(await cell(page, 1, 3).locator(".token").textContent()).toBe("C");
    expect(await cell(page, 1, 3).getAttribute("aria-label")).toBe("bass: String 5 A, fret 3, C");

    // Reloading keeps it (from the project and from local storage).
    await page.reload();
    await page.locator(".board.is-mirrored").waitFor();
  });

  it("moves the focus the way the eye sees", async () => {
    const { page } = await hostPage();
    await turnLeftHanded(page);
    await cell(page, 5, 0).focus();
    await page.keyboard.press("ArrowLeft");
    expect(await focusedCell(page)).toEqual([5, 1]);
    await page.keyboard.press("ArrowLeft");
    expect(await focusedCell(page)).toEqual([5, 2]);
    await page.keyboard.press("ArrowRight");
    expect(await focusedCell(page)).toEqual([5, 1]);
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowRight");
    expect(await focusedCell(page)).toEqual([5, 0]);
    await page.keyboard.press("End");
    expect(await focusedCell(page)).toEqual([5, 15]);
    await page.keyboard.press("ArrowLeft");
    expect(await focusedCell(page)).toEqual([5, 15]);
    await page.keyboard.press("Home");
    expect(await focusedCell(page)).toEqual([5, 0]);
  });

  it("mirrors the compact layout too", async () => {
    const { page } = await hostPage({ query: "?m4l=1" });
    await turnLeftHanded(page);
    await page.locator(".board.is-mirrored").waitFor();
    const open = await centreX(page, '.fret-cell[data-s="0"][data-f="0"]');
    expect(await centreX(page, ".string-label")).toBeGreaterThan(open);
    expect(open).toBeGreaterThan(await centreX(page, '.fret-cell[data-s="0"][data-f="1"]'));
  });

  it("takes a screenshot of a mirrored board", async () => {
    const { page } = await hostPage();
    await turnLeftHanded(page);
    for (const [s, f] of [
      [1, 3],
      [2, 2],
      [3, 0],
      [4, 1],
      [5, 0],
    ])
      await cell(page, s, f).click();
    await page.screenshot({ path: join(SHOTS, "left-handed-board.png") });
  });
});

// F, Bb, Fm and Bb7 as barre chords at the first fret (notes as the shapes sound them).
const BARRES: Stored[] = [
  { symbol: "F", shape: [1, 3, 3, 2, 1, 1], notes: [41, 48, 53, 57, 60, 65] },
  { symbol: "Bb", shape: ["x", 1, 3, 3, 3, 1], notes: [46, 53, 58, 62, 65] },
  { symbol: "Fm", shape: [1, 3, 3, 1, 1, 1], notes: [41, 48, 53, 56, 60, 65] },
  { symbol: "Bb7", shape: ["x", 1, 3, 1, 3, 1], notes: [46, 53, 56, 62, 65] },
];
const pitchClasses = (notes: number[]) => [...new Set(notes.map((n) => n % 12))].sort((a, b) => a - b);

describe("capo suggestions", () => {
  it("lists the best three capos and, when one is chosen, sets it and re-voices the strip", async () => {
    const { page, host } = await hostPage({ recall: BARRES });
    await page.locator(".recall-chip").first().waitFor();
    await page.locator(".capo-toggle").click();
    const options = page.locator(".capo-option");
    expect(await options.locator(".capo-option-title").allTextContents()).toEqual([
      "Capo 1 — play E A Em A7",
      "Capo 3 — play D G Dm G7",
      "Capo 6 — play B E Bm E7",
    ]);
    expect(await options.locator(".capo-option-count").allTextContents()).toEqual([
      "4 of 4 open",
      "4 of 4 open",
      "2 of 4 open",
    ]);
    expect(await options.first().locator(".capo-shape").allTextContents()).toEqual([
      "F → E 022100",
      "Bb → A x02220",
      "Fm → Em 022000",
      "Bb7 → A7 x02020",
    ]);
    // Under capo 6 F and Fm have no open shape: they show their shapes without a shape name.
    expect(await options.nth(2).locator(".capo-shape-name").allTextContents()).toEqual(["→ E", "→ E7"]);
    await page.screenshot({ path: join(SHOTS, "capo-suggestions.png") });

    await options.first().click();
    expect(await page.locator(".capo-list").count()).toBe(0);
    expect(await page.locator(".stepper-value").first().textContent()).toBe("1");
    await until(() => host.uiState.includes('"shape":[0,2,2,1,0,0]'), "re-voiced strip saved");
    const saved = JSON.parse(host.uiState).recallStrip.recall as Stored[];
    expect(saved.map((e) => e.symbol)).toEqual(["F", "Bb", "Fm", "Bb7"]);
    expect(saved.map((e) => e.shape)).toEqual([
      [0, 2, 2, 1, 0, 0],
      ["x", 0, 2, 2, 2, 0],
      [0, 2, 2, 0, 0, 0],
      ["x", 0, 2, 0, 2, 0],
    ]);
    saved.forEach((entry, i) => expect(pitchClasses(entry.notes)).toEqual(pitchClasses(BARRES[i].notes)));

    // Each chip still sounds its chord under the new capo.
    await page.getByRole("button", { name: "Recall Bb7" }).click();
    expect(await page.locator(".sb-symbol").textContent()).toBe("Bb7");
    expect(await cell(page, 1, 0).locator(".token").textContent()).toBe("Bb");
  });

  it("changes nothing when the list is dismissed", async () => {
    const { page, host } = await hostPage({ recall: BARRES });
    await page.locator(".recall-chip").first().waitFor();
    await until(() => host.uiState.includes('"recallStrip"'), "restored strip");
    const before = host.uiState;
    await page.locator(".capo-toggle").click();
    await page.locator(".capo-option").first().waitFor();
    await page.locator(".capo-toggle").click();
    expect(await page.locator(".capo-list").count()).toBe(0);
    expect(await page.locator(".stepper-value").first().textContent()).toBe("Off");
    expect(host.uiState).toBe(before);
    expect(host.callsOf("sendNotes").length).toBeGreaterThan(0);
  });

  it("has no control for a single chord", async () => {
    const { page } = await hostPage({ recall: BARRES.slice(0, 1) });
    await page.locator(".recall-chip").waitFor();
    expect(await page.locator(".capo-toggle").count()).toBe(0);
  });
});

// Cmaj13 as seven notes: six strings cannot hold them all.
const SEVEN = [48, 52, 55, 59, 62, 66, 69];

describe("omits chip", () => {
  const chip = (page: Page) => page.locator(".chip.is-omits");

  it("names what a live voicing leaves out, and nothing for a triad", async () => {
    const { page, host } = await hostPage();
    await host.pushHeldNotes(page, SEVEN);
    await until(async () => (await chip(page).count()) === 1, "omits chip");
    expect(await chip(page).textContent()).toBe("OMITS G");
    // next to the voicing cycler
    expect(await page.locator(".voicing-cycler + .chip.is-omits").count()).toBe(1);
    await host.pushHeldNotes(page, [48, 52, 55]);
    await until(async () => (await chip(page).count()) === 0, "chip gone");
  });

  it("stands in the compact layout's action group where there is room, and is left out of a narrow one", async () => {
    const { page, host } = await hostPage({ query: "?m4l=1" });
    await host.pushHeldNotes(page, SEVEN);
    await until(async () => (await chip(page).count()) === 1, "omits chip");
    expect(await page.locator(".sb-actions .chip.is-omits").isVisible()).toBe(true);
    await page.setViewportSize({ width: 600, height: 560 });
    expect(await chip(page).isVisible()).toBe(false);
  });

  it("names what a voicing of clicked piano keys leaves out", async () => {
    const { page } = await hostPage();
    for (const note of SEVEN) await page.locator(`.key[data-midi="${note}"]`).click();
    expect(await chip(page).textContent()).toBe("OMITS G");
    await page.locator(`.key[data-midi="55"]`).click();
    expect(await chip(page).count()).toBe(0);
  });

  it("names what a recalled voicing leaves out, and nothing for a shape built on the frets", async () => {
    const grip: Stored = { symbol: "Cmaj13", shape: [8, 9, 9, 9, 10, 10], notes: SEVEN };
    const { page } = await hostPage({ recall: [grip], grip });
    await until(async () => (await page.locator(".token.is-bass").count()) === 1, "restored chord on the board");
    expect(await chip(page).textContent()).toBe("OMITS G");
    await cell(page, 0, 8).click();
    expect(await chip(page).count()).toBe(0);
  });
});
