// The page under the plug-in's host (a fake one that records every native
// call), stand-alone, and under a Max-style container.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { ENGINE, FakeHost, OPEN_C_CELLS, browserPerTest, until } from "./harness.ts";

const session = browserPerTest({ beforeAll, afterAll, beforeEach, afterEach });

async function open(page: Page, query = ""): Promise<void> {
  await page.goto(session.url + query);
  await page.locator(".board, .piano").first().waitFor();
}

async function clickCell(page: Page, s: number, f: number): Promise<void> {
  await page.locator(`.fret-cell[data-s="${s}"][data-f="${f}"]`).click();
}

/** Builds x32010 on the standard tuning (string 0 left untouched). */
async function clickCMajor(page: Page): Promise<void> {
  for (const [s, f] of OPEN_C_CELLS) await clickCell(page, s, f);
}

const symbol = (page: Page) => page.locator(".sb-symbol").textContent();

async function hostPage(
  platform = "windows",
  initialisationData: Record<string, unknown[]> = {},
  prepare: (host: FakeHost) => void = () => {},
): Promise<{ page: Page; host: FakeHost }> {
  const host = new FakeHost(platform, initialisationData);
  prepare(host);
  const page = await session.browser.context.newPage();
  await host.install(page);
  await open(page);
  return { page, host };
}

describe("under the plug-in host", () => {
  it("keeps the board in place when the first note brings the drag grip", async () => {
    const { page } = await hostPage();
    const cell = page.locator('.fret-cell[data-s="2"][data-f="2"]');
    const before = await cell.boundingBox();
    await clickCell(page, 1, 3);
    await page.locator(".drag-grip").waitFor();
    expect(await cell.boundingBox()).toEqual(before);
  });

  it("names and previews a clicked C chord; held notes bring the voicing cycler", async () => {
    const { page, host } = await hostPage();
    await clickCMajor(page);
    await until(async () => (await symbol(page)) === "C", "symbol C");
    expect(await page.locator(".sb-name").textContent()).toBe("major");
    expect(await page.locator(".sb-conf").textContent()).toBe("100%");
    expect(await page.locator(".sb-conf-bar").getAttribute("aria-valuenow")).toBe("100");
    expect(await page.locator(".voicing-cycler").count()).toBe(0); // clicked shapes have no voicing list
    await until(() => host.callsOf("sendNotes").at(-1)?.params[0]?.toString() === "48,52,55,60,64", "preview of C");
    expect(await page.locator(".sb-midi").getAttribute("class")).toContain("is-live");
    expect(await page.locator(".sb-midi").getAttribute("title")).toBe("Live MIDI input");

    // The board shows the tokens and the bass on the A string.
    const tokens = await page.locator(".token.is-lit, .token.is-bass").allTextContents();
    expect(tokens.sort()).toEqual(["C", "C", "E", "E", "G"].sort());
    expect(await page.locator('.fret-cell[data-s="1"][data-f="3"] .token').getAttribute("class")).toContain("is-bass");
    expect(await page.locator('.fret-cell[data-s="1"][data-f="3"]').getAttribute("aria-label")).toBe(
      "bass: String 5 A, fret 3, C",
    );

    // The same notes held on the MIDI input: the board follows their voicings.
    await host.pushHeldNotes(page, [48, 52, 55, 60, 64]);
    const count = await page.locator(".voicing-cycler-count").textContent();
    expect(count).toMatch(/^1\/\d+$/);
    expect(Number(count!.split("/")[1])).toBeGreaterThan(1);
    expect(await page.locator(".voicing-cycler-hint").textContent()).toBe(
      `${count!.split("/")[1]} shapes for this chord — try ‹ ›`,
    );
    await page.getByRole("button", { name: "Next voicing" }).click();
    expect(await page.locator(".voicing-cycler-count").textContent()).toBe(`2/${count!.split("/")[1]}`);
  });

  it("follows held MIDI notes without previewing them", async () => {
    const { page, host } = await hostPage();
    await clickCMajor(page);
    await until(() => host.callsOf("sendNotes").at(-1)?.params[0]?.toString() === "48,52,55,60,64", "preview of C");
    const previews = host.callsOf("sendNotes").length;
    await host.pushHeldNotes(page, [57, 60, 64]);
    await until(async () => (await symbol(page)) === "Am", "symbol Am");
    const keys = await page
      .locator(".key.is-lit, .key.is-bass")
      .evaluateAll((els) => els.map((e) => e.getAttribute("data-midi")));
    expect(keys).toEqual(["57", "60", "64"]);
    expect(await page.locator(".piano").getAttribute("aria-label")).toBe(
      "Piano voicing: A3, C4, E4. Click keys to build a chord.",
    );
    await page.waitForTimeout(200);
    expect(host.callsOf("sendNotes").length).toBe(previews);
  });

  it("captures chords that stand for 600 ms and drags or saves them", async () => {
    const { page, host } = await hostPage();
    await clickCMajor(page);
    await page.locator(".recall-chip").waitFor();
    expect(await page.locator(".recall-chip").allTextContents()).toEqual(["C"]);
    expect(await page.locator(".recall-chip").getAttribute("title")).toBe("Put C back on the board");
    expect(await page.locator(".drag-grip-seq").getAttribute("title")).toBe(
      "Dump the last 1 chord as a clip — one bar each. Drag into the DAW, or click to save a .mid",
    );
    // x32010 becomes x02210: A minor.
    await clickCell(page, 1, 0);
    await clickCell(page, 3, 2);
    await until(async () => (await page.locator(".recall-chip").count()) === 2, "second capture");
    expect(await page.locator(".recall-chip").allTextContents()).toEqual(["C", "Am"]);
    expect(await page.locator(".drag-grip-seq").textContent()).toBe("▤2");
    expect(await page.locator(".drag-grip-seq").getAttribute("title")).toBe(
      "Dump the last 2 chords as a clip — one bar each. Drag into the DAW, or click to save a .mid",
    );

    const notes = [45, 52, 57, 60, 64];
    const packed = [2, 5, 48, 52, 55, 60, 64, 5, ...notes];
    const label = "C_Am";

    // Hovering arms, leaving disarms.
    const handle = page.locator(".drag-grip-handle");
    await handle.hover();
    await until(() => host.callsOf("armDrag").length === 1, "armDrag");
    const box = (await handle.boundingBox())!;
    const [armNotes, ...rect] = host.callsOf("armDrag")[0].params;
    expect(armNotes).toEqual(notes);
    expect((rect as number[]).map(Math.round)).toEqual([box.x, box.y, box.width, box.height].map(Math.round));

    const seq = page.locator(".drag-grip-seq");
    await seq.hover();
    await until(() => host.callsOf("armDragSeq").length === 1, "armDragSeq");
    expect(host.callsOf("armDragSeq")[0].params.slice(0, 2)).toEqual([packed, label]);
    expect(host.callsOf("disarmDrag").length).toBeGreaterThanOrEqual(1);

    // Pressing and moving 2 pixels is a click: the sequence is saved.
    const seqBox = (await seq.boundingBox())!;
    const x = seqBox.x + seqBox.width / 2;
    const y = seqBox.y + seqBox.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 2, y);
    await page.mouse.up();
    await until(() => host.callsOf("exportMidiSeq").length === 1, "exportMidiSeq");
    expect(host.callsOf("exportMidiSeq")[0].params).toEqual([packed, label]);
    expect(host.callsOf("beginDragSeq")).toEqual([]);

    // Moving 3 pixels starts the drag once, and the release saves nothing.
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 3, y);
    await page.mouse.move(x + 9, y + 4);
    await page.mouse.up();
    await until(() => host.callsOf("beginDragSeq").length === 1, "beginDragSeq");
    expect(host.callsOf("beginDragSeq")[0].params).toEqual([packed, label]);
    await page.waitForTimeout(100);
    expect(host.callsOf("exportMidiSeq").length).toBe(1);

    // The chord handle drags; the export button saves the chord under its name.
    const hBox = (await handle.boundingBox())!;
    await page.mouse.move(hBox.x + 5, hBox.y + 5);
    await page.mouse.down();
    await page.mouse.move(hBox.x + 5, hBox.y + 10);
    await page.mouse.up();
    await until(() => host.callsOf("beginDrag").length === 1, "beginDrag");
    expect(host.callsOf("beginDrag")[0].params).toEqual([notes]);
    await page.locator(".drag-grip-export").click();
    await until(() => host.callsOf("exportMidi").length === 1, "exportMidi");
    expect(host.callsOf("exportMidi")[0].params).toEqual([notes, "Am"]);
  });

  it("does not start drags on the page under a non-Windows host", async () => {
    const { page, host } = await hostPage("linux");
    await clickCMajor(page);
    const handle = page.locator(".drag-grip-handle");
    const box = (await handle.boundingBox())!;
    await page.mouse.move(box.x + 5, box.y + 5);
    await page.mouse.down();
    await page.mouse.move(box.x + 5, box.y + 15);
    await page.mouse.up();
    await until(() => host.callsOf("armDrag").length === 1, "armDrag");
    await page.waitForTimeout(200);
    expect(host.callsOf("beginDrag")).toEqual([]);
    expect(await handle.getAttribute("draggable")).toBeNull();
  });

  it("leaves the drag to the page under a Linux host that says so, carrying the prepared file", async () => {
    const uri = (name: string) => `file:///tmp/Plavo/${name}.mid`;
    const { page, host } = await hostPage("linux", { fileDrag: ["page"] }, (h) => {
      h.answers.set("armDrag", (params) => uri((params[0] as number[]).join("-")));
      h.answers.set("armDragSeq", (params) => uri(String(params[1])));
    });
    // Every drag the engine starts, with the data the page gave it.
    await page.evaluate(() => {
      const w = window as unknown as { drags: { uris: string; allowed: string }[] };
      w.drags = [];
      document.addEventListener("dragstart", (e) => {
        w.drags.push({ uris: e.dataTransfer!.getData("text/uri-list"), allowed: e.dataTransfer!.effectAllowed });
      });
    });
    const drags = () => page.evaluate(() => (window as unknown as { drags: unknown[] }).drags);

    await clickCMajor(page);
    await page.locator(".recall-chip").waitFor();
    const notes = [48, 52, 55, 60, 64];
    const packed = [1, 5, ...notes];

    // Pressing the sequence button and moving 2 pixels is a click: it saves.
    const seq = page.locator(".drag-grip-seq");
    expect(await seq.getAttribute("draggable")).toBe("true");
    const seqBox = (await seq.boundingBox())!;
    const x = seqBox.x + seqBox.width / 2;
    const y = seqBox.y + seqBox.height / 2;
    await page.mouse.move(x, y);
    await until(() => host.callsOf("armDragSeq").length === 1, "armDragSeq");
    expect(host.callsOf("armDragSeq")[0].params.slice(0, 2)).toEqual([packed, "C"]);
    await page.mouse.down();
    await page.mouse.move(x + 2, y);
    await page.mouse.up();
    await until(() => host.callsOf("exportMidiSeq").length === 1, "exportMidiSeq");
    expect(host.callsOf("exportMidiSeq")[0].params).toEqual([packed, "C"]);
    expect(await drags()).toEqual([]);

    // WebDriver's pointer events in WebKitGTK do not start the engine's own
    // drag-and-drop, so the drags below run in Chromium only; the plug-in's
    // end-to-end tests drag out of the real WebKitGTK web view with X events.
    if (ENGINE === "webkit") return;

    // Dragging it hands the prepared file to the engine's drag, once, for copying;
    // the gesture reaches the native side and the release saves nothing.
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (let dx = 1; dx <= 12; dx++) await page.mouse.move(x + dx, y);
    await page.mouse.move(x + 40, y + 60);
    await page.mouse.up();
    await until(() => host.callsOf("beginDragSeq").length === 1, "beginDragSeq");
    expect(host.callsOf("beginDragSeq")[0].params).toEqual([packed, "C"]);
    expect(await drags()).toEqual([{ uris: uri("C"), allowed: "copy" }]);
    await page.waitForTimeout(100);
    expect(host.callsOf("exportMidiSeq").length).toBe(1);

    // The chord handle drags the chord's file.
    const handle = page.locator(".drag-grip-handle");
    const hBox = (await handle.boundingBox())!;
    await page.mouse.move(hBox.x + 5, hBox.y + 5);
    await page.mouse.down();
    for (let dy = 1; dy <= 12; dy++) await page.mouse.move(hBox.x + 5, hBox.y + 5 + dy);
    await page.mouse.move(hBox.x + 5, hBox.y + 100);
    await page.mouse.up();
    await until(() => host.callsOf("beginDrag").length === 1, "beginDrag");
    expect(host.callsOf("beginDrag")[0].params).toEqual([notes]);
    expect((await drags()).at(-1)).toEqual({ uris: uri(notes.join("-")), allowed: "copy" });

    // A later click on the sequence button saves again.
    await seq.click();
    await until(() => host.callsOf("exportMidiSeq").length === 2, "second exportMidiSeq");
    expect(host.callsOf("beginDragSeq").length).toBe(1);
  });

  it("starts no drag while no file is prepared, and shows the native side's notice of a failed write", async () => {
    const { page, host } = await hostPage("linux", { fileDrag: ["page"] });
    await page.evaluate(() => {
      const w = window as unknown as { dragStarts: boolean[] };
      w.dragStarts = [];
      document.addEventListener("dragstart", (e) => w.dragStarts.push(!e.defaultPrevented));
    });
    await clickCMajor(page);
    const handle = page.locator(".drag-grip-handle");
    const box = (await handle.boundingBox())!;
    await page.mouse.move(box.x + 5, box.y + 5);
    await page.mouse.down();
    for (let dy = 1; dy <= 12; dy++) await page.mouse.move(box.x + 5, box.y + 5 + dy);
    await page.mouse.up();
    await until(() => host.callsOf("beginDrag").length === 1, "beginDrag");
    expect(await page.evaluate(() => (window as unknown as { dragStarts: boolean[] }).dragStarts)).toEqual([false]);

    const notice = page.locator(".file-notice");
    expect(await notice.count()).toBe(0);
    await host.emit(page, "midiFileFailed", { action: "drag" });
    expect(await notice.textContent()).toBe("The chord could not be prepared for dragging.");
    await host.emit(page, "midiFileFailed", { action: "export" });
    expect(await notice.textContent()).toBe("The MIDI file could not be saved.");
    expect(await notice.getAttribute("role")).toBe("status");
    await notice.waitFor({ state: "detached", timeout: 6000 });
  });

  it("creates, selects, edits and deletes a custom tuning", async () => {
    const { page } = await hostPage();
    const select = page.locator("#tuning-select");
    await page.getByRole("button", { name: "+ Custom" }).click();
    const error = page.locator(".tuning-editor-error");
    const save = page.locator(".tuning-editor-save");
    expect(await error.textContent()).toBe("Expected 3-8 strings, got 0");
    expect(await save.isDisabled()).toBe(true);

    const notes = page.locator("#tuning-editor-notes");
    for (const [typed, message] of [
      ["E A D G B E", 'Missing octave (e.g. "D2"): "E"'],
      ["E2 A2 D3 G3 B3 E4 A4 D5 G5", "Expected 3-8 strings, got 9"],
      ["G#9 C4 E4", 'Note out of MIDI range: "G#9"'],
    ]) {
      await notes.fill(typed);
      expect(await error.textContent()).toBe(message);
      expect(await notes.getAttribute("aria-invalid")).toBe("true");
    }
    await notes.fill("E2,A2, D3");
    expect(await error.count()).toBe(0);
    expect(await save.isDisabled()).toBe(true); // blank name
    await page.locator("#tuning-editor-name").fill("  Three  ");
    await page.locator("#tuning-editor-name").press("Enter");

    await page.locator(".tuning-editor").waitFor({ state: "detached" });
    const id = await select.inputValue();
    expect(id).toMatch(/^custom-\d+$/);
    expect(await page.locator('#tuning-select optgroup[label="Custom"] option').allTextContents()).toEqual(["Three"]);
    expect(await page.locator(".string-label").count()).toBe(3);
    expect(await page.locator(".sb-field .sb-value").nth(1).textContent()).toBe("Three");

    // Edit opens the current custom tuning and saving keeps its id.
    await page.getByRole("button", { name: "Edit", exact: true }).click();
    expect(await page.locator("#tuning-editor-notes").inputValue()).toBe("E2 A2 D3");
    await page.locator("#tuning-editor-notes").fill("D2 A2 D3 G3");
    await page.locator("#tuning-editor-name").fill("Four");
    await save.click();
    await page.locator(".tuning-editor").waitFor({ state: "detached" });
    expect(await select.inputValue()).toBe(id);
    expect(await page.locator('#tuning-select optgroup[label="Custom"] option').allTextContents()).toEqual(["Four"]);
    expect(await page.locator(".string-label").count()).toBe(4);

    // Delete goes back to the standard tuning and drops the Custom group.
    await page.getByRole("button", { name: "Edit", exact: true }).click();
    await page.locator(".tuning-editor-delete").click();
    expect(await select.inputValue()).toBe("standard");
    expect(await page.locator('#tuning-select optgroup[label="Custom"]').count()).toBe(0);
    expect(await page.locator(".string-label").count()).toBe(6);
  });

  it("restores the recent chords, the board and the settings after a reload", async () => {
    const { page, host } = await hostPage();
    await clickCMajor(page);
    await page.locator(".recall-chip").waitFor();
    await page.locator(".settings-gear").click();
    const row = page.locator(".settings-row").filter({ hasText: "Flip strings" });
    expect(await row.locator(".settings-row-value").textContent()).toBe("High on top");
    await row.click();
    expect(await row.locator(".settings-row-value").textContent()).toBe("Low on top");
    expect(await page.locator(".string-label").first().textContent()).toBe("E");
    // The lowest string is now the top row.
    expect(await page.locator(".fret-cell.is-open").first().getAttribute("data-s")).toBe("0");
    await until(
      () => host.uiState.includes('"recallStrip"') && host.uiState.includes('"flipStrings":true'),
      "saved UI state",
    );

    // Recalling the chord offers its voicings; the hint goes away for good after an arrow press.
    await page.getByRole("button", { name: "Recall C" }).click();
    expect(await page.locator(".voicing-cycler-hint").count()).toBe(1);
    await page.getByRole("button", { name: "Next voicing" }).click();
    expect(await page.locator(".voicing-cycler-hint").count()).toBe(0);
    await until(() => host.uiState.includes('"cyclerHintDismissed":true'), "hint dismissal saved");
    const shownBefore = await page.locator(".token.is-lit, .token.is-bass").count();

    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await page.locator(".recall-chip").waitFor();
    expect(await page.locator(".recall-chip").allTextContents()).toEqual(["C"]);
    await until(
      async () => (await page.locator(".fret-cell.is-open").first().getAttribute("data-s")) === "0",
      "flipped board",
    );
    await until(async () => (await symbol(page)) === "C", "restored chord on the board");
    expect(await page.locator(".token.is-lit, .token.is-bass").count()).toBe(shownBefore);
    expect(await page.locator(".voicing-cycler-hint").count()).toBe(0);
  });
});

describe("stand-alone", () => {
  it("shows no grip, no live indicator and no freeze button", async () => {
    const page = await session.browser.context.newPage();
    await open(page);
    await clickCMajor(page);
    await until(async () => (await symbol(page)) === "C", "symbol C");
    await page.waitForTimeout(700);
    expect(await page.locator(".recall-chip").allTextContents()).toEqual(["C"]);
    expect(await page.locator(".drag-grip").count()).toBe(0);
    expect(await page.locator(".sb-midi.is-live").count()).toBe(0);
    expect(await page.locator(".sb-midi").getAttribute("title")).toBe("No MIDI host");
    expect(await page.locator(".freeze-btn").count()).toBe(0);
  });
});

describe("keyboard", () => {
  it("tabs into the board once and moves with the arrows", async () => {
    const page = await session.browser.context.newPage();
    await open(page);
    const at = () =>
      page.evaluate(() => {
        const el = document.activeElement as HTMLElement;
        return `${el.dataset.s}/${el.dataset.f}`;
      });
    await page.keyboard.press("Tab");
    expect(await at()).toBe("5/0");
    for (const key of ["ArrowRight", "ArrowRight", "ArrowDown", "End"]) await page.keyboard.press(key);
    expect(await at()).toBe("4/15");
    await page.keyboard.press("Enter");
    expect(await page.locator('.fret-cell[data-s="4"][data-f="15"]').getAttribute("aria-pressed")).toBe("true");
    await page.keyboard.press("x");
    expect(await page.locator('.fret-cell[data-s="4"][data-f="0"] .token').textContent()).toBe("✕");
    await page.keyboard.press("Tab");
    expect(await page.evaluate(() => document.activeElement?.classList.contains("fret-cell"))).toBe(false);
  });
});

describe("compact layout", () => {
  it("shows one board at a time with the tuning panel and no tray", async () => {
    const page = await session.browser.context.newPage();
    await open(page, "?m4l=1");
    expect(await page.locator(".shell.compact").count()).toBe(1);
    for (const absent of [".transport", ".readout-row", ".recall-strip", ".drag-grip", ".sb-context", ".sb-conf"]) {
      expect(await page.locator(absent).count(), absent).toBe(0);
    }
    await clickCMajor(page);
    await until(async () => (await symbol(page)) === "C", "symbol C");
    expect(await page.locator(".sb-conf").count()).toBe(0);

    await page.getByRole("button", { name: "Piano", exact: true }).click();
    expect(await page.locator(".board").count()).toBe(0);
    expect(await page.locator(".piano.is-compact").count()).toBe(1);
    expect(await page.locator(".key-octave").count()).toBe(0);
    expect(await page.locator(".mode-tab.is-active").textContent()).toBe("Piano");

    await page.locator(".tuning-chip").click();
    const pills = page.locator(".tuning-option");
    expect(await pills.first().textContent()).toBe("Standard");
    expect(await pills.first().getAttribute("title")).toBe("Standard (E A D G B E)");
    await page.getByRole("button", { name: "Raise capo" }).click();
    await page.getByRole("option", { name: "Drop D" }).click();
    expect(await page.locator(".tuning-chip").textContent()).toBe("Drop D (D A D G B E) +1");
    await page.getByRole("button", { name: "+ Custom" }).click();
    expect(await page.locator(".tuning-overlay .tuning-editor").count()).toBe(1);
    await page.getByRole("button", { name: "Close tuning panel" }).click();
    await page.locator(".tuning-chip").click();
    expect(await page.locator(".tuning-overlay .tuning-list").count()).toBe(1);
  });

  it("offers + Add Chord under a Max container", async () => {
    const page = await session.browser.context.newPage();
    await page.addInitScript(() => {
      const sent: unknown[][] = [];
      (window as unknown as Record<string, unknown>).__outlets = sent;
      (window as unknown as Record<string, unknown>).max = {
        bindInlet() {},
        outlet: (...args: unknown[]) => sent.push(args),
      };
    });
    await open(page);
    await page.locator(".shell.compact").waitFor();
    await clickCMajor(page);
    await page.locator(".freeze-btn").waitFor();
    await page.getByRole("button", { name: "+ Add Chord" }).click();
    const outlets = (await page.evaluate(
      () => (window as unknown as { __outlets: unknown[][] }).__outlets,
    )) as unknown[][];
    expect(outlets.filter((o) => o[0] === "addclip")).toEqual([["addclip", 48, 52, 55, 60, 64]]);
  });
});
