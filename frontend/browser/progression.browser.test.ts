// The recent-chords strip read as a progression under the fake plug-in host:
// the key label, the numerals under the chips, and the "Smooth" toggle with
// what the chips recall and the clip exports, and its persistence.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { FakeHost, OPEN_C_CELLS, browserPerTest, until } from "./harness.ts";
import { hex, sequenceMidiBytes } from "./midiFile.ts";

const session = browserPerTest({ beforeAll, afterAll, beforeEach, afterEach });

// Barre chords as captured (C x35553, G 355433, Am 577555, F 133211).
const C_BARRE = { symbol: "C", shape: ["x", 3, 5, 5, 5, 3], notes: [48, 55, 60, 64, 67] };
const G_BARRE = { symbol: "G", shape: [3, 5, 5, 4, 3, 3], notes: [43, 50, 55, 59, 62, 67] };
const AM_BARRE = { symbol: "Am", shape: [5, 7, 7, 5, 5, 5], notes: [45, 52, 57, 60, 64, 69] };
const F_BARRE = { symbol: "F", shape: [1, 3, 3, 2, 1, 1], notes: [41, 48, 53, 57, 60, 65] };

const packed = (chords: number[][]) => [chords.length, ...chords.flatMap((c) => [c.length, ...c])];

/** A page under the fake host whose saved project holds `recall` as the recent chords. */
async function withRecall(recall: object[], query = ""): Promise<{ page: Page; host: FakeHost }> {
  const host = new FakeHost("windows");
  host.uiState = JSON.stringify({ recallStrip: { v: 1, recall, grip: null } });
  const page = await session.browser.context.newPage();
  await host.install(page);
  await page.goto(session.url + query);
  await page.locator(".board, .piano").first().waitFor();
  return { page, host };
}

async function exportRecall(page: Page, host: FakeHost): Promise<unknown[]> {
  const before = host.callsOf("exportMidiSeq").length;
  await page.locator(".drag-grip-seq").click();
  await until(() => host.callsOf("exportMidiSeq").length === before + 1, "exportMidiSeq");
  return host.callsOf("exportMidiSeq")[before].params;
}

describe("the strip as a progression", () => {
  it("shows the key and each chip's numeral, and nothing for a single chord", async () => {
    const { page } = await withRecall([AM_BARRE, F_BARRE, C_BARRE, G_BARRE]);
    await until(async () => (await page.locator(".recall-chip").count()) === 4, "restored strip");
    expect(await page.locator(".recall-chip").allTextContents()).toEqual(["Am", "F", "C", "G"]);
    // The loop opens on Am: A minor.
    expect(await page.locator(".recall-key").textContent()).toBe("in A minor");
    expect(await page.locator(".recall-numeral").allTextContents()).toEqual(["i", "VI", "III", "VII"]);
    // Each numeral sits under its chip.
    for (let i = 0; i < 4; i++) {
      const chip = (await page.locator(".recall-chip").nth(i).boundingBox())!;
      const numeral = (await page.locator(".recall-numeral").nth(i).boundingBox())!;
      expect(numeral.y).toBeGreaterThanOrEqual(chip.y + chip.height - 1);
      expect(Math.abs(numeral.x + numeral.width / 2 - (chip.x + chip.width / 2))).toBeLessThan(2);
    }

    const single = await withRecall([C_BARRE]);
    await single.page.locator(".recall-chip").waitFor();
    expect(await single.page.locator(".recall-key").count()).toBe(0);
    expect(await single.page.locator(".recall-numeral").count()).toBe(0);
  });

  it("shows no key, numerals or toggle in the compact layout", async () => {
    const { page } = await withRecall([C_BARRE, G_BARRE], "?m4l=1");
    await page.waitForTimeout(300);
    expect(await page.locator(".recall-key, .recall-numeral, .recall-smooth").count()).toBe(0);
  });
});

describe("the test's MIDI file encoder", () => {
  it("writes the two-chord file of the writer's worked example", () => {
    // (60, 64, 67), (62, 65, 69): a 46-byte track.
    expect(
      hex(
        sequenceMidiBytes(
          packed([
            [60, 64, 67],
            [62, 65, 69],
          ]),
        ),
      ),
    ).toBe(
      [
        "4D 54 68 64 00 00 00 06 00 01 00 01 03 C0 4D 54 72 6B 00 00 00 2E",
        "00 90 3C 3F 00 40 3F 00 43 3F 9E 00 80 3C 00 00 40 00 00 43 00",
        "00 90 3E 3F 00 41 3F 00 45 3F 9E 00 80 3E 00 00 41 00 00 45 00",
        "00 FF 2F 00",
      ].join(" "),
    );
  });
});

describe("Smooth", () => {
  it("recalls and exports the voice-led shapes while on, the stored ones while off", async () => {
    const { page, host } = await withRecall([C_BARRE, G_BARRE]);
    await until(async () => (await page.locator(".recall-chip").count()) === 2, "restored strip");
    const toggle = page.locator(".recall-smooth");
    expect(await toggle.textContent()).toBe("Smooth");
    expect(await toggle.getAttribute("aria-pressed")).toBe("false");
    expect(await page.locator(".recall-chip.is-moved").count()).toBe(0);
    expect(await exportRecall(page, host)).toEqual([packed([C_BARRE.notes, G_BARRE.notes]), "C_G"]);

    await toggle.click();
    expect(await toggle.getAttribute("aria-pressed")).toBe("true");
    expect(await page.locator(".recall-chip.is-moved").count()).toBe(2);
    // Voice-led: the open C (x32010) and the open G (320003), 10 frets of movement apart.
    const [payload, label] = await exportRecall(page, host);
    expect(payload).toEqual(
      packed([
        [48, 52, 55, 60, 64],
        [43, 47, 50, 55, 59, 67],
      ]),
    );
    expect(label).toBe("C_G");
    expect(hex(sequenceMidiBytes(payload as number[]))).toBe(
      [
        "4D 54 68 64 00 00 00 06 00 01 00 01 03 C0",
        "4D 54 72 6B 00 00 00 4C",
        "00 90 30 3F 00 34 3F 00 37 3F 00 3C 3F 00 40 3F", // tick 0: C3 E3 G3 C4 E4 on
        "9E 00 80 30 00 00 34 00 00 37 00 00 3C 00 00 40 00", // tick 3840: off
        "00 90 2B 3F 00 2F 3F 00 32 3F 00 37 3F 00 3B 3F 00 43 3F", // G2 B2 D3 G3 B3 G4 on
        "9E 00 80 2B 00 00 2F 00 00 32 00 00 37 00 00 3B 00 00 43 00", // tick 7680: off
        "00 FF 2F 00",
      ].join(" "),
    );

    // A chip puts its voice-led shape on the board and previews it.
    await page.getByRole("button", { name: "Recall G" }).click();
    await until(() => host.callsOf("sendNotes").at(-1)?.params[0]?.toString() === "43,47,50,55,59,67", "open G");
    expect(await page.locator(".sb-symbol").textContent()).toBe("G");

    await toggle.click();
    expect(await toggle.getAttribute("aria-pressed")).toBe("false");
    expect(await page.locator(".recall-chip.is-moved").count()).toBe(0);
    expect(await exportRecall(page, host)).toEqual([packed([C_BARRE.notes, G_BARRE.notes]), "C_G"]);
  });

  it("is kept in local storage and the UI state's settings, and survives a reload", async () => {
    const { page, host } = await withRecall([C_BARRE, G_BARRE]);
    await page.locator(".recall-smooth").click();
    await until(() => host.uiState.includes('"smoothVoicings":true'), "saved in the UI state");
    const local = await page.evaluate(() => JSON.parse(localStorage.getItem("plavo.settings.v1")!));
    expect(local).toEqual({ flipStrings: false, cyclerHintDismissed: false, smoothVoicings: true });

    // From the host project alone.
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await until(
      async () => (await page.locator(".recall-smooth").getAttribute("aria-pressed")) === "true",
      "on after reload",
    );
    await until(async () => (await page.locator(".recall-chip.is-moved").count()) === 2, "moved chips after reload");

    // Off again: the records are the two settings of old.
    await page.locator(".recall-smooth").click();
    await until(() => !host.uiState.includes("smoothVoicings"), "dropped from the UI state");
    expect(JSON.parse(host.uiState).settings).toEqual({ flipStrings: false, cyclerHintDismissed: false });
    expect(await page.evaluate(() => localStorage.getItem("plavo.settings.v1"))).toBe(
      '{"flipStrings":false,"cyclerHintDismissed":false}',
    );
  });

  it("is kept in local storage stand-alone", async () => {
    const page = await session.browser.context.newPage();
    const clickCMajor = async () => {
      for (const [s, f] of OPEN_C_CELLS) {
        await page.locator(`.fret-cell[data-s="${s}"][data-f="${f}"]`).click();
      }
    };
    await page.goto(session.url);
    await clickCMajor();
    await page.locator(".recall-smooth").click();
    await page.reload();
    await page.locator(".board").waitFor();
    const local = await page.evaluate(() => JSON.parse(localStorage.getItem("plavo.settings.v1")!));
    expect(local.smoothVoicings).toBe(true);
    // Stand-alone the strip starts empty; the toggle comes back, on, with the first chord.
    await clickCMajor();
    await page.locator(".recall-smooth").waitFor();
    expect(await page.locator(".recall-smooth").getAttribute("aria-pressed")).toBe("true");
  });
});
