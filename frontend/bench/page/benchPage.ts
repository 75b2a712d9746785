// The built page as the page benchmarks open it: a new tab of a browser under
// the fake plug-in host, with the probe installed before the page's own
// script runs.

import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { FakeHost, type Browser } from "../../browser/harness.ts";

const PROBE = readFileSync(join(import.meta.dirname, "probe.js"), "utf8");

/**
 * Opens the page at `url` in `browser` and waits for its first board. The
 * fake host's handling of the page's native calls stays out of the page's
 * tasks. `prepare` runs on the tab before the page loads.
 */
export async function openBenchPage(
  browser: Browser,
  url: string,
  prepare?: (page: Page) => Promise<void>,
): Promise<{ page: Page; firstBoardMs: number }> {
  const page = await browser.context.newPage();
  const host = new FakeHost();
  host.deferCalls = true;
  await host.install(page);
  await page.addInitScript({ content: PROBE });
  if (prepare !== undefined) await prepare(page);
  await page.goto(url);
  const firstBoardMs = await page.evaluate<number>("window.__plavoBench.firstBoard");
  return { page, firstBoardMs };
}
