import { describe, expect, it } from "vitest";
import { ALL_KEYS, keyName } from "./keyNames.ts";

describe("keyName", () => {
  it("names the 24 keys as their signatures do, with the fewest accidentals", () => {
    expect(ALL_KEYS.map(keyName).join(", ")).toBe(
      "C major, Db major, D major, Eb major, E major, F major, F# major, G major, Ab major, A major, Bb major, B major, " +
        "C minor, C# minor, D minor, Eb minor, E minor, F minor, F# minor, G minor, G# minor, A minor, Bb minor, B minor",
    );
  });
});
