import { describe, expect, it } from "vitest";
import { CHORD_DICTIONARY, isMinorFamily } from "./chordDictionary.ts";
import { identifyChord, identifyShape, type ChordMatch, type IdentifyOptions } from "./identifyChord.ts";
import { noteToMidi, pitchClass, pitchClassName } from "../pitch/index.ts";
import { makeFretboard, tuningPresets } from "../fretboard/index.ts";

const notes = (text: string): number[] => text.split(" ").map(noteToMidi);

interface Expected {
  symbol: string;
  confidence?: number;
  aliases?: string[];
  rootless?: boolean;
  exact?: boolean;
  isSlash?: boolean;
}

function expectMatch(match: ChordMatch | undefined, expected: Expected): void {
  expect(match, expected.symbol).toBeDefined();
  const m = match as ChordMatch;
  expect(m.symbol).toBe(expected.symbol);
  if (expected.confidence !== undefined) expect(m.confidence, m.symbol).toBeCloseTo(expected.confidence, 9);
  if (expected.aliases !== undefined) expect(m.aliases, m.symbol).toEqual(expected.aliases);
  if (expected.rootless !== undefined) expect(m.rootless, m.symbol).toBe(expected.rootless);
  if (expected.exact !== undefined) expect(m.exact, m.symbol).toBe(expected.exact);
  if (expected.isSlash !== undefined) expect(m.isSlash, m.symbol).toBe(expected.isSlash);
}

describe("identifyChord: readings and their order", () => {
  it.each<[string, string, IdentifyOptions, Expected[]]>([
    ["a power chord", "C4 G4", {}, [{ symbol: "C5", confidence: 1, exact: true, aliases: [] }]],
    [
      "a root-position major triad",
      "C4 E4 G4",
      {},
      [
        { symbol: "C", confidence: 1, aliases: [], exact: true, isSlash: false },
        {
          symbol: "Dsus9 (no R, no5)",
          confidence: 0.6,
          rootless: true,
          isSlash: false,
          aliases: ["C", "D11 (no R, no5)", "D9sus4 (no R, no5)"],
        },
        { symbol: "C6", confidence: 0.75 },
        { symbol: "C7", confidence: 0.75 },
        { symbol: "Cmaj7", confidence: 0.75 },
        { symbol: "Cadd9", confidence: 0.75 },
        { symbol: "Cadd11", confidence: 0.75 },
        { symbol: "C6/9", confidence: 0.6 },
      ],
    ],
    [
      "a minor seventh over its root",
      "A3 C4 E4 G4",
      {},
      [
        { symbol: "Am7", confidence: 1, aliases: ["C6/A"] },
        { symbol: "C6/A", confidence: 0.9, exact: true, isSlash: true, aliases: ["Am7"] },
        // Exact readings are listed in generation order (root C before root A), not rank order.
        { symbol: "C6/9/A", confidence: 0.85, aliases: ["C6/A", "Am7"] },
      ],
    ],
    [
      "a major sixth",
      "C4 E4 G4 A4",
      {},
      [
        { symbol: "C6", confidence: 1, aliases: ["Am7/C"] },
        { symbol: "C6/9", confidence: 0.9, exact: false },
        { symbol: "Am7/C", confidence: 0.9, exact: true },
      ],
    ],
    [
      "a dominant seventh over its seventh",
      "Bb3 C4 E4 G4",
      {},
      [
        { symbol: "C7/Bb", confidence: 0.9, isSlash: true },
        { symbol: "F#7b9b5 (no R)", confidence: 0.6, rootless: true },
      ],
    ],
    ["a dominant seventh without fifth", "C4 E4 Bb4", {}, [{ symbol: "C7", confidence: 0.9, exact: false }]],
    [
      "a diminished triad",
      "E4 G4 Bb4",
      {},
      [
        { symbol: "Edim", confidence: 1 },
        { symbol: "Gm6/E", confidence: 0.85 },
        { symbol: "Gm6/9/E (no5)", confidence: 0.85 },
      ],
    ],
    [
      "G# minor in the default spelling",
      "Ab3 B3 Eb4",
      {},
      [
        { symbol: "G#m", confidence: 1 },
        { symbol: "B6/G#", confidence: 0.85 },
      ],
    ],
    [
      "G# minor with flats preferred",
      "Ab3 B3 Eb4",
      { preferFlat: true },
      [
        { symbol: "Abm", confidence: 1 },
        { symbol: "B6/G#", confidence: 0.85 },
      ],
    ],
    [
      "a diminished seventh",
      "C4 Eb4 F#4 A4",
      {},
      [
        { symbol: "Cdim7", confidence: 1, aliases: ["F#dim7/C", "Adim7/C"] },
        { symbol: "Ebdim7/Dbb", confidence: 0.9, aliases: ["Cdim7", "F#dim7/C", "Adim7/C"] },
        { symbol: "F#dim7/C", confidence: 0.9, aliases: ["Cdim7", "Adim7/C"] },
      ],
    ],
    [
      "a suspended second",
      "C4 D4 G4",
      {},
      [
        { symbol: "Csus2", confidence: 1, aliases: ["Gsus4/C"] },
        { symbol: "D7sus4/C", confidence: 0.85 },
        { symbol: "Dsus9/C (no5)", confidence: 0.85, aliases: ["Csus2", "Gsus4/C", "D11/C (no5)", "D9sus4/C (no5)"] },
        { symbol: "Gsus4/C", confidence: 0.9, exact: true },
      ],
    ],
    [
      "a seven-note stack",
      "G3 B3 D4 F4 A4 C5 E5",
      {},
      [
        { symbol: "G13", confidence: 6 / 7 - 0.05, aliases: [] },
        { symbol: "Gsus13", confidence: 6 / 7 - 0.05, aliases: ["G13sus4"] },
      ],
    ],
  ])("%s (%s)", (_label, input, options, expected) => {
    const { matches } = identifyChord(notes(input), options);
    expected.forEach((e, i) => expectMatch(matches[i], e));
  });

  it("returns the whole list for a root-position triad, at most eight long", () => {
    expect(identifyChord(notes("C4 E4 G4")).matches.map((m) => m.symbol)).toEqual([
      "C",
      "Dsus9 (no R, no5)",
      "C6",
      "C7",
      "Cmaj7",
      "Cadd9",
      "Cadd11",
      "C6/9",
    ]);
  });

  it("lists C9 (no5) below C7 when only root, third and seventh sound", () => {
    const symbols = identifyChord(notes("C4 E4 Bb4")).matches.map((m) => m.symbol);
    expect(symbols.indexOf("C9 (no5)")).toBeGreaterThan(0);
  });

  it("without rootless inference follows C7/Bb with partial readings on Bb", () => {
    const { matches } = identifyChord(notes("Bb3 C4 E4 G4"), { inferRootless: false });
    expect(matches[0].symbol).toBe("C7/Bb");
    expect(matches.some((m) => m.rootless)).toBe(false);
    expect(matches[1].root).toBe(10);
    expect(matches[1].exact).toBe(false);
  });

  it.each([
    ["C6 over a major triad", "C4 E4 G4", "C6", 0.75],
    ["Cm6 over a major sixth", "C4 E4 G4 A4", "Cm6", 0.55],
  ])("scores a partial reading: %s", (_label, input, symbol, confidence) => {
    const match = identifyChord(notes(input), { maxResults: Infinity }).matches.find((m) => m.symbol === symbol);
    expect(match?.confidence).toBeCloseTo(confidence, 9);
  });

  it("keeps every exact reading among the aliases when only one match is returned", () => {
    const { matches } = identifyChord(notes("C4 Eb4 F#4 A4"), { maxResults: 1 });
    expect(matches).toHaveLength(1);
    expect(matches[0].aliases).toEqual(["F#dim7/C", "Adim7/C"]);
  });

  it("spells the bass of a slash reading from the root's letter", () => {
    const b6 = identifyChord(notes("Ab3 B3 Eb4")).matches[1];
    expect([b6.rootName, b6.bassName, b6.isSlash]).toEqual(["B", "G#", true]);
    const ebdim7 = identifyChord(notes("C4 Eb4 F#4 A4")).matches[1];
    expect(ebdim7.bassName).toBe("Dbb");
  });

  it("writes missing chord tones on their degrees and extra tones by the spelling mode", () => {
    const match = identifyChord(notes("Ab3 B3 Eb4"), { maxResults: Infinity }).matches.find(
      (m) => m.symbol === "G#mMaj7",
    );
    expect(match?.missing).toEqual(["F##"]);
    const cm6 = identifyChord(notes("C4 E4 G4 A4"), { maxResults: Infinity }).matches.find((m) => m.symbol === "Cm6");
    expect(cm6?.missing).toEqual(["Eb"]);
    expect(cm6?.extra).toEqual(["E"]);
  });

  it("fills every field of a match in order", () => {
    const [first] = identifyChord(notes("Bb3 C4 E4 G4")).matches;
    expect(Object.keys(first)).toEqual([
      "root",
      "rootName",
      "quality",
      "fullName",
      "symbol",
      "bass",
      "bassName",
      "isSlash",
      "exact",
      "rootless",
      "missing",
      "extra",
      "confidence",
      "aliases",
    ]);
    expect(first).toEqual({
      root: 0,
      rootName: "C",
      quality: "7",
      fullName: "dominant seventh",
      symbol: "C7/Bb",
      bass: 10,
      bassName: "Bb",
      isSlash: true,
      exact: true,
      rootless: false,
      missing: [],
      extra: [],
      confidence: 0.9,
      aliases: [],
    });
  });

  it.each<[string, IdentifyOptions, string, string[]]>([
    ["default", {}, "Bb7", ["C#"]],
    ["sharp", { preferSharp: true }, "A#7", ["C#"]],
    ["flat", { preferFlat: true }, "Bb7", ["Db"]],
    ["sharp (over flat)", { preferSharp: true, preferFlat: true }, "A#7", ["C#"]],
  ])("names roots and extra tones in the %s spelling, chord tones by degree", (_label, options, symbol, extra) => {
    const { matches } = identifyChord(notes("Bb3 D4 F4 Ab4"), options);
    expect(matches[0].symbol).toBe(symbol);
    const c7 = identifyChord(notes("Bb3 C4 E4 G4"), options).matches[0];
    expect(c7.symbol).toBe("C7/Bb");
    const withExtra = identifyChord(notes("Bb3 D4 F4 Ab4 C#5"), { ...options, maxResults: Infinity }).matches.find(
      (m) => m.quality === "7" && m.root === 10,
    );
    expect(withExtra?.extra).toEqual(extra);
  });

  it.each<[string, string, IdentifyOptions]>([
    ["C# minor", "C#4 E4 G#4", {}],
    ["Db minor", "C#4 E4 G#4", { preferFlat: true }],
    ["Ab", "Ab3 C4 Eb4", {}],
    ["G#", "Ab3 C4 Eb4", { preferSharp: true }],
  ])("names the root %s", (rootText, input, options) => {
    const [first] = identifyChord(notes(input), options).matches;
    expect(first.rootName).toBe(rootText.split(" ")[0]);
  });
});

describe("identifyChord: input handling", () => {
  it.each<[string, unknown[]]>([
    ["an empty list", []],
    ["only non-finite entries", [NaN, Infinity, -Infinity]],
    ["only non-numbers", ["60", null, undefined, {}, [], true]],
  ])("gives an empty analysis for %s", (_label, input) => {
    expect(identifyChord(input)).toEqual({ pitchClasses: [], bass: null, matches: [] });
  });

  it.each<[string, string, number[]]>([
    ["a single note", "C4", [0]],
    ["a chromatic cluster", "C4 C#4 D4", [0, 1, 2]],
  ])("finds no chord in %s but reports its notes", (_label, input, pitchClasses) => {
    expect(identifyChord(notes(input))).toEqual({ pitchClasses, bass: 0, matches: [] });
  });

  it("ignores entries that are not finite numbers", () => {
    const clean = identifyChord([48, 52, 55]);
    expect(identifyChord([NaN, 55, "36", Infinity, 52, null, 48, -Infinity])).toEqual(clean);
  });

  it("does not depend on the order or repetition of the notes", () => {
    const a = identifyChord([57, 60, 64, 67]);
    expect(identifyChord([67, 64, 60, 57, 64, 76, 45 + 12])).toEqual(a);
  });

  it("takes the bass from the lowest note and pitch classes ascending", () => {
    const analysis = identifyChord([76, 55, 60, 64]);
    expect(analysis.bass).toBe(7);
    expect(analysis.pitchClasses).toEqual([0, 4, 7]);
    expect(analysis.matches[0].symbol).toBe("C/G");
  });

  it("accepts negative and fractional note numbers", () => {
    expect(identifyChord([-12, -8.4, -5]).matches[0].symbol).toBe("C");
  });

  it.each<[string, IdentifyOptions, number]>([
    ["zero", { maxResults: 0 }, 0],
    ["negative", { maxResults: -3 }, 0],
    ["fractional", { maxResults: 2.7 }, 2],
    ["NaN", { maxResults: NaN }, 8],
    ["not a number", { maxResults: "3" as unknown as number }, 8],
  ])("handles a %s maxResults", (_label, options, length) => {
    const analysis = identifyChord(notes("C4 E4 G4"), options);
    expect(analysis.matches).toHaveLength(length);
    expect(analysis.pitchClasses).toEqual([0, 4, 7]);
  });

  it("returns every reading with an unlimited maxResults", () => {
    const all = identifyChord(notes("C4 E4 G4"), { maxResults: Infinity }).matches;
    expect(all.length).toBeGreaterThan(8);
    expect(all.slice(0, 8)).toEqual(identifyChord(notes("C4 E4 G4")).matches);
  });

  it("never throws on arbitrary lists", () => {
    const pool: unknown[] = [
      NaN,
      Infinity,
      -Infinity,
      0,
      -1,
      1e308,
      -1e308,
      5e-324,
      60.5,
      -0.5,
      127,
      128,
      "C4",
      "60",
      "",
      null,
      undefined,
      true,
      {},
      [],
      Symbol("x"),
      10n,
      () => 60,
    ];
    let seed = 7;
    const next = (): number => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648;
    };
    for (let i = 0; i < 2000; i++) {
      const list: unknown[] = [];
      const size = Math.floor(next() * 10);
      for (let j = 0; j < size; j++) {
        list.push(next() < 0.5 ? pool[Math.floor(next() * pool.length)] : Math.floor(next() * 128));
      }
      const options: IdentifyOptions = { maxResults: Math.floor(next() * 12) - 2, inferRootless: next() < 0.5 };
      expect(() => identifyChord(list, options)).not.toThrow();
    }
    for (const bad of [null, undefined, "C E G", 60, {}]) {
      expect(identifyChord(bad as unknown as number[])).toEqual({ pitchClasses: [], bass: null, matches: [] });
      expect(() => identifyChord([60, 64, 67], bad as unknown as IdentifyOptions)).not.toThrow();
    }
  });
});

describe("identifyChord: properties over the dictionary", () => {
  const rootNameFor = (root: number, minor: boolean): string => (root === 8 && minor ? "G#" : pitchClassName(root));

  const readings = CHORD_DICTIONARY.flatMap((quality, index) =>
    Array.from({ length: 12 }, (_, root) => ({ quality, index, root })),
  );

  it("names every quality on every root, played in root position, with its own symbol first", () => {
    for (const { quality, root } of readings) {
      const input = quality.intervals.map((i) => 48 + root + i);
      const [first] = identifyChord(input).matches;
      const name = rootNameFor(root, isMinorFamily(quality)) + quality.symbol;
      expect(first?.symbol, name).toBe(name);
      expect(first.confidence).toBe(1);
      expect(first.exact).toBe(true);
    }
  });

  it("finds every quality on every root in every inversion as an exact slash reading", () => {
    for (const { quality, index, root } of readings) {
      for (const bassInterval of quality.intervals.slice(1)) {
        const bass = 48 + root + bassInterval;
        const input = [bass, ...quality.intervals.map((i) => 60 + root + i)];
        const analysis = identifyChord(input, { maxResults: Infinity });
        const match = analysis.matches.find((m) => m.root === root && m.quality === CHORD_DICTIONARY[index].symbol);
        const label = `${quality.symbol} on ${root} over ${bassInterval}`;
        expect(match, label).toBeDefined();
        expect(match?.isSlash, label).toBe(true);
        expect(match?.confidence, label).toBe(0.9);
        // The exact reading is either the first match or listed among its aliases,
        // unless its name needs a double accidental.
        const [first] = analysis.matches;
        const listed = first.symbol === match?.symbol || first.aliases.includes(match?.symbol ?? "");
        const doubled = /##|bb/.test(match?.symbol ?? "");
        expect(listed || doubled, label).toBe(true);
      }
    }
  });

  it("spells every name with the pitch class it stands for", () => {
    let seed = 99;
    const next = (): number => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648;
    };
    const pcOf = (name: string): number => pitchClass(noteToMidi(name));
    for (let i = 0; i < 400; i++) {
      const size = 2 + Math.floor(next() * 5);
      const input = Array.from({ length: size }, () => 36 + Math.floor(next() * 49));
      const mode = [{}, { preferSharp: true }, { preferFlat: true }][i % 3];
      const analysis = identifyChord(input, { ...mode, maxResults: Infinity });
      const inputPcs = new Set(input.map(pitchClass));
      for (const m of analysis.matches) {
        const quality = CHORD_DICTIONARY.find((q) => q.symbol === m.quality)!;
        const chordPcs = quality.intervals.map((iv) => (m.root + iv) % 12);
        expect(pcOf(m.rootName)).toBe(m.root);
        expect(pcOf(m.bassName)).toBe(analysis.bass);
        expect(m.missing.map(pcOf)).toEqual(chordPcs.filter((pc) => !inputPcs.has(pc)));
        expect(m.extra.map(pcOf)).toEqual([...inputPcs].filter((pc) => !chordPcs.includes(pc)).sort((a, b) => a - b));
        expect(m.rootless).toBe(!inputPcs.has(m.root));
        expect(m.confidence).toBeGreaterThanOrEqual(0);
        expect(m.confidence).toBeLessThanOrEqual(1);
        expect(m.aliases).not.toContain(m.symbol);
        expect(m.aliases.filter((a) => /##|bb/.test(a))).toEqual([]);
        expect(new Set(m.aliases).size).toBe(m.aliases.length);
      }
    }
  });
});

describe("identifyShape", () => {
  const standard = makeFretboard();

  it.each<[string, number, (number | "x")[], string]>([
    ["an open C shape", 0, ["x", 3, 2, 0, 1, 0], "C"],
    ["the same shape with a capo on 2", 2, ["x", 3, 2, 0, 1, 0], "D"],
    ["an open E shape", 0, [0, 2, 2, 1, 0, 0], "E"],
    ["a C shape over an open low E", 0, [0, 3, 2, 0, 1, 0], "C/E"],
  ])("names %s", (_label, capo, shape, symbol) => {
    const config = makeFretboard(standard.tuning, capo);
    expect(identifyShape(config, shape).matches[0].symbol).toBe(symbol);
  });

  it("passes its options on", () => {
    const ukulele = makeFretboard(tuningPresets().ukuleleC);
    const analysis = identifyShape(ukulele, [1, 1, 1, 1], { preferFlat: true, maxResults: 1 });
    expect(analysis.matches.map((m) => m.symbol)).toEqual(["Db6"]);
  });

  it("gives an empty analysis for a fully muted shape", () => {
    expect(identifyShape(standard, ["x", "x", "x", "x", "x", "x"])).toEqual({
      pitchClasses: [],
      bass: null,
      matches: [],
    });
  });

  it.each<[string, (number | "x")[], string]>([
    ["a negative fret", [-1, 0, 0, 0, 0, 0], "Fret must be a non-negative integer, got -1"],
    ["a fractional fret", [0, 1.5, 0, 0, 0, 0], "Fret must be a non-negative integer, got 1.5"],
    ["a fret beyond the last string", [0, 0, 0, 0, 0, 0, 3], 'String index 6 out of range for tuning "standard"'],
  ])("raises the fretboard error for %s", (_label, shape, message) => {
    expect(() => identifyShape(standard, shape)).toThrow(message);
  });
});
