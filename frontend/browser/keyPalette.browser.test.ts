// The "Key chords" palette under the fake plug-in host, in the normal
// layout: opened from the strip's row, a key chosen, a chip that puts its
// chord on the board (named, voiced, previewed, captured), the chords that
// usually follow, the keyboard, the chosen key on the strip, and the open
// state saved only while open. A screenshot of the palette in C major after
// an Am chip was clicked is kept in PLAVO_SCREENSHOTS (default /tmp).
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { ENGINE, FakeHost, browserPerTest, until } from "./harness.ts";

const SHOTS = process.env.PLAVO_SCREENSHOTS ?? "/tmp/plavo-screenshots";
const session = browserPerTest({ beforeAll, afterAll, beforeEach, afterEach });

// Barre chords as captured: Am F C G, which opens on Am and so reads A minor.
const STRIP = [
  { symbol: "Am", shape: [5, 7, 7, 5, 5, 5], notes: [45, 52, 57, 60, 64, 69] },
  { symbol: "F", shape: [1, 3, 3, 2, 1, 1], notes: [41, 48, 53, 57, 60, 65] },
  { symbol: "C", shape: ["x", 3, 5, 5, 5, 3], notes: [48, 55, 60, 64, 67] },
  { symbol: "G", shape: [3, 5, 5, 4, 3, 3], notes: [43, 50, 55, 59, 62, 67] },
];

async function hostPage(recall: object[] = [], query = ""): Promise<{ page: Page; host: FakeHost }> {
  const host = new FakeHost("windows");
  if (recall.length > 0) host.uiState = JSON.stringify({ recallStrip: { v: 1, recall, grip: null } });
  const page = await session.browser.context.newPage();
  await host.install(page);
  await page.goto(session.url + query);
  await page.locator(".board, .piano").first().waitFor();
  return { page, host };
}

/** Chooses a key in the palette's picker by its name ("C major", or "Auto"). */
async function chooseKey(page: Page, name: string): Promise<void> {
  await page.evaluate((wanted) => {
    const select = document.querySelector<HTMLSelectElement>(".key-picker")!;
    select.value = [...select.options].find((o) => o.text === wanted)!.value;
    select.dispatchEvent(new Event("change", { bubbles: true }));
  }, name);
}

const texts = (page: Page, selector: string) => page.locator(selector).allTextContents();
const lastSent = (host: FakeHost) => host.callsOf("sendNotes").at(-1)?.params[0] as number[] | undefined;

describe("the Key chords palette", () => {
  it("plays a chip's chord on the board, previews and captures it, and ranks what follows", async () => {
    const { page, host } = await hostPage();
    const toggle = page.getByRole("button", { name: "Key chords" });
    expect(await toggle.getAttribute("aria-pressed")).toBe("false");
    expect(await page.locator(".key-palette").count()).toBe(0);
    await toggle.click();
    await page.locator(".key-palette").waitFor();
    expect(await page.locator(".key-palette").textContent()).toContain("Play or add two chords to find the key");

    await chooseKey(page, "C major");
    await until(async () => (await page.locator(".key-chip").count()) === 7, "the chords of C major");
    expect(await texts(page, ".key-chip-symbol")).toEqual(["C", "Dm", "Em", "F", "G", "Am", "Bdim"]);
    expect(await texts(page, ".key-chip-numeral")).toEqual(["I", "ii", "iii", "IV", "V", "vi", "vii°"]);

    await page.getByRole("button", { name: "Am (vi)" }).click();
    // Named and voiced on the board, played through the host.
    await until(async () => (await page.locator(".sb-symbol").textContent()) === "Am", "Am on the board");
    const tokens = await texts(page, ".token.is-lit, .token.is-bass");
    expect(tokens.length).toBeGreaterThanOrEqual(3);
    expect(new Set(tokens)).toEqual(new Set(["A", "C", "E"]));
    const sent = (await until(() => lastSent(host), "preview"))!;
    expect(new Set(sent.map((n) => n % 12))).toEqual(new Set([9, 0, 4]));
    // Captured into the strip by the usual rule, with the voicing that was played.
    await until(async () => (await texts(page, ".recall-chip")).join() === "Am", "captured Am");
    // One chord has no key of its own, but the chosen key numbers it.
    expect(await texts(page, ".recall-numeral")).toEqual(["vi"]);
    expect(await page.locator(".recall-key").textContent()).toBe("in C major");
    await until(async () => (await page.locator(".key-palette-label").count()) === 1, "the next row");
    expect(await page.locator(".key-palette-label").textContent()).toBe("after Am");
    const next = page.locator(".key-palette-row").nth(1).locator(".key-chip");
    expect(await next.locator(".key-chip-symbol").allTextContents()).toEqual(["Dm", "G", "Em", "F", "C"]);
    expect(await next.evaluateAll((chips) => chips.map((c) => c.className))).toEqual([
      "key-chip is-usually",
      "key-chip is-usually",
      "key-chip is-sometimes",
      "key-chip is-sometimes",
      "key-chip",
    ]);
    expect(await next.first().getAttribute("title")).toBe("Usually follows Am");
    expect(await next.first().getAttribute("aria-label")).toBe("Dm (ii), usually follows Am");
    expect(await next.last().getAttribute("title")).toBe("Less often follows Am");
    await page.getByRole("button", { name: "F (IV), sometimes follows Am" }).waitFor();

    mkdirSync(SHOTS, { recursive: true });
    await page.mouse.move(4, 556);
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(SHOTS, `${ENGINE}-key-palette.png`) });

    // The open state goes with the project; the key and "7ths" do not.
    await until(() => host.uiState.includes('"keyChordsOpen":true'), "saved open");
  });

  it("plays a chip from the keyboard and shows seventh chords", async () => {
    const { page, host } = await hostPage();
    await page.getByRole("button", { name: "Key chords" }).click();
    await chooseKey(page, "Bb major");
    await page.getByRole("button", { name: "7ths" }).click();
    await until(async () => (await texts(page, ".key-chip-symbol"))[0] === "Bbmaj7", "sevenths");
    expect(await texts(page, ".key-chip-symbol")).toEqual(["Bbmaj7", "Cm7", "Dm7", "Ebmaj7", "F7", "Gm7", "Am7b5"]);
    const f7 = page.getByRole("button", { name: "F7 (V7)" });
    await f7.focus();
    await f7.press("Enter");
    await until(async () => (await page.locator(".sb-symbol").textContent()) === "F7", "F7 on the board");
    const sent = (await until(() => lastSent(host), "preview"))!;
    expect(new Set(sent.map((n) => n % 12))).toEqual(new Set([5, 9, 0, 3]));
  });

  it("drives the strip's key and numerals with a chosen key, and Auto returns to the estimate", async () => {
    const { page } = await hostPage(STRIP);
    await until(async () => (await page.locator(".recall-chip").count()) === 4, "restored strip");
    expect(await page.locator(".recall-key").textContent()).toBe("in A minor");
    await page.getByRole("button", { name: "Key chords" }).click();
    // Auto: the estimate, and after the strip's last chord (G, the natural minor's VII) C, then Am.
    expect(await texts(page, ".key-chip-symbol")).toEqual(
      ["Am", "Bdim", "C", "Dm", "E", "F", "G#dim", "G"].concat(["C", "Am"]),
    );
    expect(await page.getByRole("button", { name: "G (VII), natural minor" }).getAttribute("title")).toBe(
      "Put G on the board (natural minor)",
    );
    await chooseKey(page, "C major");
    await until(async () => (await page.locator(".recall-key").textContent()) === "in C major", "chosen key");
    expect(await texts(page, ".recall-numeral")).toEqual(["vi", "IV", "I", "V"]);
    await chooseKey(page, "Auto");
    await until(async () => (await page.locator(".recall-key").textContent()) === "in A minor", "Auto");
    expect(await texts(page, ".recall-numeral")).toEqual(["i", "VI", "III", "VII"]);
    // Closed, the strip reads its own key whatever was chosen.
    await chooseKey(page, "C major");
    await page.getByRole("button", { name: "Key chords" }).click();
    await until(async () => (await page.locator(".recall-key").textContent()) === "in A minor", "closed");
  });

  it("stays open over a reload and writes nothing of itself once closed", async () => {
    const { page, host } = await hostPage();
    await page.getByRole("button", { name: "Key chords" }).click();
    await until(() => host.uiState.includes('"keyChordsOpen":true'), "saved open");
    await page.reload();
    await page.locator(".key-palette").waitFor();
    await page.getByRole("button", { name: "Key chords" }).click();
    await until(() => !host.uiState.includes("keyChordsOpen"), "dropped");
    expect(JSON.parse(host.uiState).settings).toEqual({ flipStrings: false, cyclerHintDismissed: false });
    expect(await page.evaluate(() => localStorage.getItem("plavo.settings.v1"))).toBe(
      '{"flipStrings":false,"cyclerHintDismissed":false}',
    );
    expect(await page.locator(".key-palette").count()).toBe(0);
  });

  it("is absent from the compact layout, even when it was left open", async () => {
    const { page, host } = await hostPage(STRIP);
    await until(async () => (await page.locator(".recall-chip").count()) === 4, "restored strip");
    await page.getByRole("button", { name: "Key chords" }).click();
    await until(() => host.uiState.includes('"keyChordsOpen":true'), "saved open");
    await page.goto(session.url + "?m4l=1");
    await page.locator(".shell.compact").waitFor();
    await page.waitForTimeout(300);
    expect(await page.locator(".key-palette, .key-chords-toggle").count()).toBe(0);
  });
});
