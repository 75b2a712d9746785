// Helpers for view tests: mounting a component into the test document and
// clicking, focusing and typing as a user does.

export { click, focus, mount, pressKey, typeInto } from "./dom.ts";
export type { Mounted } from "./dom.ts";
