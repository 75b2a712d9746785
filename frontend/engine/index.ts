// Public surface of the theory engine.
export * from "./notes.ts";
export * from "./tunings.ts";
export * from "./fingering.ts";
export * from "./chordDictionary.ts";
export * from "./chords.ts";
export * from "./shapeLibrary.ts";
export * from "./voicings.ts";
export * from "./capoSuggestions.ts";
export * from "./omissions.ts";
export * from "./keyProfiles.ts";
export * from "./keyEstimate.ts";
export * from "./romanNumerals.ts";
export * from "./voiceLeading.ts";
