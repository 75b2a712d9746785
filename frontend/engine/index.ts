// Public surface of the theory engine.
export * from "./notes.ts";
export * from "./tunings.ts";
