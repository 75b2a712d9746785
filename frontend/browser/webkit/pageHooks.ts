// What Playwright does inside Chromium and WebDriver cannot: scripts that run
// before the page's own (init scripts) and functions of the test that the page
// can call. The test server does both for a WebDriver page: the page's address
// gets the prefix /__page/<id>, and for that prefix the server writes the
// page's init scripts at the top of index.html and answers the calls.

export interface PageHooks {
  initScripts: string[];
  functions: Map<string, (...args: unknown[]) => unknown>;
}

const hooksByPage = new Map<string, PageHooks>();
let nextPageId = 1;

export function registerPage(): { id: string; hooks: PageHooks } {
  const id = String(nextPageId++);
  const hooks: PageHooks = { initScripts: [], functions: new Map() };
  hooksByPage.set(id, hooks);
  return { id, hooks };
}

export function forgetPage(id: string): void {
  hooksByPage.delete(id);
}

/** The address a page with hooks loads instead of `url`. */
export function hookedUrl(id: string, url: string): string {
  const parsed = new URL(url);
  if (parsed.protocol !== "http:") return url;
  parsed.pathname = `/__page/${id}${parsed.pathname}`;
  return parsed.toString();
}

const PREFIX = /^\/__page\/(\d+)(\/.*)$/;

/** Splits a request path into the page's hooks (if any) and the path under dist/. */
export function splitHookedPath(path: string): { hooks?: PageHooks; id?: string; path: string } {
  const match = PREFIX.exec(path);
  if (!match) return { path };
  return { hooks: hooksByPage.get(match[1]), id: match[1], path: match[2] };
}

/** The call path of an exposed function, relative to the page's prefix. */
export const CALL_PATH = /^\/__call\/([\w$]+)$/;

/** index.html with the page's exposed functions and init scripts at the top of its head. */
export function injectHooks(html: string, id: string, hooks: PageHooks): string {
  const stubs = [...hooks.functions.keys()].map(
    (name) =>
      `window[${JSON.stringify(name)}] = (...args) => fetch("/__page/${id}/__call/${name}", ` +
      `{ method: "POST", body: JSON.stringify(args) }).then((r) => r.json()).then((r) => r.value);`,
  );
  const scripts = [...stubs, ...hooks.initScripts].map(
    (s) => `<script>${s.replace(/<\/script/gi, "<\\/script")}</script>`,
  );
  return html.replace(/<head>/i, `<head>${scripts.join("")}`);
}
