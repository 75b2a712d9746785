// The stand-alone app's audio input under a fake native host: the pill reads
// "Audio in" with a level meter that moves nothing around it, the settings
// panel's "Listen to audio input" checkbox sends the setting, and the native
// side's notice appears and is dismissed. Under the plug-in (no audio input)
// the page is as it always was. Screenshots of the status bar while hearing
// and of the settings panel go to PLAVO_SCREENSHOTS (default /tmp).
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { ENGINE, FakeHost, browserPerTest, until } from "./harness.ts";

const SHOTS = process.env.PLAVO_SCREENSHOTS ?? "/tmp/plavo-screenshots";
const session = browserPerTest({ beforeAll, afterAll, beforeEach, afterEach });

interface AudioInput {
  available: boolean;
  listening: boolean;
  hearing: boolean;
  level: number;
  notice: string;
}

const HEARING: AudioInput = { available: true, listening: true, hearing: true, level: 0.3, notice: "" };

async function hostPage(audioInput: AudioInput): Promise<{ page: Page; host: FakeHost }> {
  const host = new FakeHost("linux");
  host.answers.set("getAudioInput", () => audioInput);
  const page = await session.browser.context.newPage();
  await host.install(page);
  await page.goto(session.url);
  await page.locator(".board").waitFor();
  await page.waitForFunction(() =>
    (window as unknown as { __plavoFakeHostListens(id: string): boolean }).__plavoFakeHostListens("audioInput"),
  );
  return { page, host };
}

const pillText = (page: Page) => page.locator(".sb-midi").textContent();
const checked = (page: Page) =>
  page.locator(".listen-setting input").evaluateAll((els) => els.map((e) => (e as HTMLInputElement).checked));

describe("the stand-alone app's audio input", () => {
  it("shows Audio in with a level meter, the pill and the controls holding still", async () => {
    const { page, host } = await hostPage(HEARING);
    await until(async () => (await pillText(page)) === "Audio in", "Audio in");
    const pill = page.locator(".sb-midi");
    expect(await pill.getAttribute("title")).toBe("Listening to the audio input");
    const meter = page.locator(".sb-audio-meter");
    expect(await meter.getAttribute("role")).toBe("meter");
    expect(await meter.getAttribute("aria-valuenow")).toBe("30");
    const where = async () => [await pill.boundingBox(), await page.locator(".settings-gear").boundingBox()];
    const before = await where();

    for (const [level, now] of [
      [0.8, "80"],
      [2.5, "100"],
      [0, "0"],
    ] as const) {
      await host.emit(page, "audioInput", { ...HEARING, level });
      await until(async () => (await meter.getAttribute("aria-valuenow")) === now, `level ${now}`);
      expect(await where()).toEqual(before);
    }
    // The fill is scaled, not resized: its box is the meter's, drawn narrower.
    await host.emit(page, "audioInput", { ...HEARING, level: 0.5 });
    await until(async () => (await meter.getAttribute("aria-valuenow")) === "50", "level 50");
    const fill = await page.locator(".sb-audio-meter-fill").boundingBox();
    const box = await meter.boundingBox();
    expect(Math.abs(fill!.width - (box!.width - 2) / 2)).toBeLessThan(1);

    mkdirSync(SHOTS, { recursive: true });
    await page.mouse.move(4, 556);
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(SHOTS, `${ENGINE}-audio-in.png`) });

    // Closed, the input gives the MIDI pill back, at the same size.
    await host.emit(page, "audioInput", { ...HEARING, hearing: false, level: 0 });
    await until(async () => (await pillText(page)) === "MIDI", "MIDI");
    expect(await pill.getAttribute("title")).toBe("Live MIDI input");
    expect(await where()).toEqual(before);
  });

  it("turns listening off and on with the settings panel's checkbox", async () => {
    const { page, host } = await hostPage(HEARING);
    await page.getByRole("button", { name: "Settings" }).click();
    await page.locator(".listen-setting").waitFor();
    expect(await page.locator(".listen-setting").textContent()).toBe("Listen to audio input");
    expect(await checked(page)).toEqual([true]);

    await page.mouse.move(4, 556);
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(SHOTS, `${ENGINE}-listen-setting.png`) });

    await page.locator(".listen-setting input").click();
    await until(() => host.callsOf("setListening").length === 1, "setListening");
    expect(host.callsOf("setListening")[0].params).toEqual([false]);
    expect(await checked(page)).toEqual([false]);
    await host.emit(page, "audioInput", { ...HEARING, listening: false, hearing: false, level: 0 });
    await until(async () => (await pillText(page)) === "MIDI", "MIDI");

    // A click on the label's text works the box too.
    await page.locator(".listen-setting .settings-row-label").click();
    await until(() => host.callsOf("setListening").length === 2, "second setListening");
    expect(host.callsOf("setListening")[1].params).toEqual([true]);
    expect(await checked(page)).toEqual([true]);
    // The page keeps nothing of it: the app keeps its own setting.
    expect(host.uiState).not.toContain("isten");
  });

  it("shows the native side's notice until it is dismissed", async () => {
    const { page, host } = await hostPage({ ...HEARING, hearing: false, level: 0 });
    const notice = "The audio input device went away. plavo goes on with MIDI.";
    await host.emit(page, "audioInput", { ...HEARING, hearing: false, level: 0, notice });
    const alert = page.locator("[role=alert]");
    await alert.waitFor();
    expect(await alert.textContent()).toContain(notice);
    await page.mouse.move(4, 556);
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(SHOTS, `${ENGINE}-audio-notice.png`) });
    await page.getByRole("button", { name: "Dismiss notice" }).click();
    await alert.waitFor({ state: "detached" });
  });

  it("leaves the plug-in's page as it was (no audio input there)", async () => {
    const { page } = await hostPage({ available: false, listening: false, hearing: false, level: 0, notice: "" });
    expect(await pillText(page)).toBe("MIDI");
    expect(await page.locator(".sb-midi").getAttribute("class")).toBe("sb-midi is-live");
    await page.getByRole("button", { name: "Settings" }).click();
    await page.locator(".settings-overlay").waitFor();
    expect(await page.locator(".settings-row").count()).toBe(2);
    expect(await page.locator(".listen-setting, input[type=checkbox]").count()).toBe(0);
  });
});
