// What a musician meets at a normal pace, under the fake plug-in host: one
// recall entry per chord, chord symbols in their own case on the readout's
// chips, and a hover title on every control that shows only a sign.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { FakeHost, OPEN_C_CELLS, browserPerTest, until } from "./harness.ts";

const session = browserPerTest({ beforeAll, afterAll, beforeEach, afterEach });

async function hostPage() {
  const host = new FakeHost();
  const page = await session.browser.context.newPage();
  await host.install(page);
  await page.goto(session.url);
  await page.locator(".board").waitFor();
  return { page, host };
}

const chips = (page: Awaited<ReturnType<typeof hostPage>>["page"]) => page.locator(".recall-chip").allTextContents();

describe("a musician at a normal pace", () => {
  it("leaves one entry for an open C clicked in fret by fret", async () => {
    const { page } = await hostPage();
    // x 3 2 0 1 0, a fret every 1.3 s (each step stands long enough to be captured).
    for (const [s, f] of OPEN_C_CELLS) {
      await page.locator(`.fret-cell[data-s="${s}"][data-f="${f}"]`).click();
      await page.waitForTimeout(1300);
    }
    expect(await chips(page)).toEqual(["C"]);
  });

  it("steps through a held chord's voicings and keeps one entry", async () => {
    const { page, host } = await hostPage();
    await host.pushHeldNotes(page, [48, 52, 55]);
    await until(async () => (await chips(page)).length === 1, "captured chord");
    await page.getByRole("button", { name: "Next voicing" }).click();
    await page.waitForTimeout(1000);
    expect(await chips(page)).toEqual(["C"]);
  });

  it("shows chord symbols and note names on the chips in their own case", async () => {
    const { page, host } = await hostPage();
    // C E G A: C6, also read as Am7 over C.
    await host.pushHeldNotes(page, [48, 52, 55, 57]);
    await until(async () => (await page.locator(".readout-row .chip").count()) > 0, "readout chips");
    const texts = await page.locator(".readout-row .chip").allTextContents();
    expect(texts.some((t) => /^ALSO .*Am7\/C/.test(t))).toBe(true);
    for (const text of texts) expect(text.split(" ")[0]).toBe(text.split(" ")[0].toUpperCase());
  });

  it("gives every control that shows only a sign a hover title", async () => {
    const { page, host } = await hostPage();
    await host.pushHeldNotes(page, [48, 52, 55]);
    await page.locator(".voicing-cycler").waitFor();
    const untitled = await page.evaluate(() =>
      [...document.querySelectorAll<HTMLElement>("button, [role=button]")]
        .filter((el) => {
          const text = (el.textContent ?? "").trim();
          return el.getClientRects().length > 0 && text !== "" && !/[a-z]/i.test(text) && !el.title;
        })
        .map((el) => el.getAttribute("aria-label") ?? el.className),
    );
    expect(untitled).toEqual([]);
  });
});
