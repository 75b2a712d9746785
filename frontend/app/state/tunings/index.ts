// Tunings and capo: choosing a tuning, custom tunings kept and edited, and
// the capo with the re-voicing it brings.

export { capoActions } from "./capoActions.ts";
export { tuningActions } from "./tuningActions.ts";
