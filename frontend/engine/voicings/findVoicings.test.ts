import { describe, expect, it } from "vitest";
import {
  assessFingering,
  fretNote,
  makeFretboard,
  makeTuning,
  openStringNote,
  shapeNotes,
  stringCount,
  tuningPresetList,
  tuningPresets,
  type FretboardConfig,
  type Shape,
} from "../fretboard/index.ts";
import { isExtension, topExtension } from "../chords/index.ts";
import { mod, pitchClass } from "../pitch/index.ts";
import { libraryShapes, lowestFret, orderLibraryShapes } from "../shapes/index.ts";
import { benchChords, benchFretboards } from "../../bench/voicingSet.ts";
import { findVoicings, type VoicingOptions } from "./findVoicings.ts";
import {
  distinctPitchClassFilter,
  rankVoicings,
  searchVoicings,
  type ScoreMap,
  type SoundingFilter,
  type Voicing,
  type VoicingSearchOptions,
} from "./search/index.ts";
import { ALTERNATIVE_VOICING_WEIGHTS, DEFAULT_VOICING_WEIGHTS } from "./voicingWeights.ts";

// ---------------------------------------------------------------------------
// A plain, unpruned search and result composition, written as directly as
// possible: every window, every combination, a text key per shape remembered
// in a set. The fast search must agree with it exactly.
// ---------------------------------------------------------------------------

function referenceSearch({
  config,
  strings,
  maxFret,
  maxSpan,
  minSounding,
  pcSet,
  pcList,
  inputLowest,
  bassPc,
  weights,
  filter,
  positionTarget,
  startFret = 1,
}: VoicingSearchOptions): ScoreMap {
  const many = pcList.length >= 5;
  const intervals = pcList.map((pc) => mod(pc - bassPc, 12));
  const top = topExtension(intervals);
  const penalty = intervals.map((i) => {
    if (i === 7) return weights.missing5th;
    if (!many) return weights.missingPc;
    if ([3, 4, 10, 11].includes(i) || i === top) return weights.missingCore;
    if (isExtension(i)) return weights.missingExt;
    return weights.missingPc;
  });

  const map: ScoreMap = new Map();
  const seen = new Set<string>();
  let order = 0;

  const evaluate = (shape: Shape): void => {
    const key = shape.join(",");
    if (seen.has(key)) return;
    seen.add(key);
    const sounding: { note: number; pc: number; fret: number; string: number }[] = [];
    shape.forEach((entry, s) => {
      if (typeof entry === "number") {
        const note = fretNote(config, s, entry);
        sounding.push({ note, pc: pitchClass(note), fret: entry, string: s });
      }
    });
    if (sounding.length < minSounding) return;
    let lowest = sounding[0];
    for (const x of sounding) if (x.note < lowest.note) lowest = x;
    const fretted = sounding.filter((x) => x.fret > 0).map((x) => x.fret);
    const span = fretted.length > 0 ? Math.max(...fretted) - Math.min(...fretted) : 0;
    if (span > maxSpan) return;
    const fingering = assessFingering(shape);
    if (!fingering.feasible) return;
    if (filter && !filter(sounding.map((x) => x.note))) return;

    const first = sounding[0].string;
    const last = sounding[sounding.length - 1].string;
    let innerMutes = 0;
    for (let s = first + 1; s < last; s++) if (typeof shape[s] !== "number") innerMutes++;
    const soundingPcs = new Set(sounding.map((x) => x.pc));
    let missing = 0;
    pcList.forEach((pc, i) => {
      if (!soundingPcs.has(pc)) missing += penalty[i];
    });
    const openCount = sounding.filter((x) => x.fret === 0).length;
    const position = fretted.length > 0 ? Math.min(...fretted) : 0;
    const highOpens = position > 3 ? openCount : 0;
    const incomplete = many && soundingPcs.size < pcList.length;
    const count = sounding.length;

    let score = 0;
    score += weights.regBass * Math.abs(lowest.note - inputLowest);
    if (lowest.pc !== bassPc) score += weights.bassPc;
    score += weights.span * span;
    score += weights.innerMute * innerMutes;
    score += weights.finger * fretted.length;
    score -= weights.full * (incomplete ? Math.min(count, 5) : count);
    if (incomplete) score += weights.doubledPc * (count - soundingPcs.size);
    score += missing;
    score += weights.openHigh * highOpens;
    score += weights.pos * position;
    score += weights.difficulty * fingering.difficulty;
    if (positionTarget !== undefined) score += -0.4 * Math.min(Math.max(0, position - positionTarget), 8);

    const midiSig = sounding
      .map((x) => x.note)
      .sort((a, b) => a - b)
      .join(",");
    const voicing: Voicing = { midiSig, score, order: order++, shape: shape.slice() };
    const existing = map.get(midiSig);
    if (existing === undefined || existing.score > score) map.set(midiSig, voicing);
  };

  for (let w = startFret; w <= maxFret; w++) {
    const end = Math.min(maxFret, w + maxSpan - 1);
    const choices: (number | "x")[][] = [];
    for (let s = 0; s < strings; s++) {
      const list: (number | "x")[] = ["x"];
      if (pcSet.has(pitchClass(openStringNote(config, s)))) list.push(0);
      for (let f = w; f <= end; f++) if (pcSet.has(pitchClass(fretNote(config, s, f)))) list.push(f);
      choices.push(list);
    }
    const shape: Shape = new Array(strings).fill("x");
    const walk = (s: number): void => {
      if (s === strings) {
        evaluate(shape);
        return;
      }
      for (const choice of choices[s]) {
        shape[s] = choice;
        walk(s + 1);
      }
    };
    walk(0);
  }
  return map;
}

function rank(map: ScoreMap): Voicing[] {
  return [...map.values()].sort((a, b) => (a.score !== b.score ? (a.score < b.score ? -1 : 1) : a.order - b.order));
}

function referenceFindVoicings(
  config: FretboardConfig,
  input: readonly number[],
  options: VoicingOptions = {},
): Shape[] {
  const maxFret = options.maxFret ?? 15;
  const maxSpan = options.maxSpan ?? 4;
  const limit = options.limit ?? 8;
  const notes = input.filter((n) => Number.isFinite(n)).sort((a, b) => a - b);
  if (notes.length === 0) return [];
  const pcList: number[] = [];
  for (const n of notes) if (!pcList.includes(pitchClass(n))) pcList.push(pitchClass(n));
  const pcSet = new Set(pcList);
  const low = notes[0];
  const bassPc = pitchClass(low);
  const strings = stringCount(config);
  const minSounding = pcList.length === 1 ? 1 : Math.min(2, strings);

  const search = { config, strings, maxFret, maxSpan, minSounding, pcSet, pcList, inputLowest: low, bassPc };
  let R = rank(referenceSearch({ ...search, weights: DEFAULT_VOICING_WEIGHTS }));
  const L = orderLibraryShapes(
    config,
    libraryShapes(config, notes, { maxFret }).filter((s) => assessFingering(s).feasible),
    low,
  );
  const lowestOf = (shape: Shape): number => shapeNotes(config, shape)[0];
  const libraryFirst =
    L.length > 0 && Math.abs(lowestOf(L[0]) - low) <= (R.length > 0 ? Math.abs(lowestOf(R[0].shape) - low) : Infinity);
  const P: Voicing[] = L.map((shape, i) => ({
    midiSig: shapeNotes(config, shape).join(","),
    score: -Infinity,
    order: i - L.length,
    shape: shape.slice(),
  }));
  const pSigs = new Set(P.map((v) => v.midiSig));
  R = R.filter((v) => !pSigs.has(v.midiSig));
  const B = (libraryFirst ? [...P, ...R] : [...R.slice(0, 1), ...P, ...R.slice(1)]).slice(0, 4);
  const bSigs = new Set(B.map((v) => v.midiSig));
  const V = P.filter((v) => !bSigs.has(v.midiSig));
  const vSigs = new Set(V.map((v) => v.midiSig));
  const target = B.length > 0 ? lowestFret(B[0].shape) : 0;
  const filter: SoundingFilter = (sounding) =>
    sounding.length >= 3 && sounding.length <= 5 && new Set(sounding.map(pitchClass)).size === sounding.length;
  const alt = rank(
    referenceSearch({
      ...search,
      weights: ALTERNATIVE_VOICING_WEIGHTS,
      filter,
      positionTarget: target,
      startFret: Math.max(1, target),
    }),
  ).filter((v) => !bSigs.has(v.midiSig) && !vSigs.has(v.midiSig));
  const T = [...V.slice(0, 4), ...alt];
  for (const v of R) {
    if (T.length >= 4) break;
    if (!bSigs.has(v.midiSig) && !T.some((t) => t.midiSig === v.midiSig)) T.push(v);
  }
  return [...B, ...T].slice(0, limit).map((v) => v.shape);
}

// ---------------------------------------------------------------------------

const shape = (text: string): Shape => text.split(" ").map((e) => (e === "x" ? "x" : Number(e)));
const text = (shapes: Shape[]): string[] => shapes.map((s) => s.join(" "));
const standard = makeFretboard();
const preset = (id: string, capo = 0): FretboardConfig => makeFretboard(tuningPresets()[id], capo);
const found = (config: FretboardConfig, notes: number[], options?: VoicingOptions): string[] =>
  text(findVoicings(config, notes, options));

/** Deterministic generator (mulberry32) for the comparison inputs. */
function seeded(seed: number): (lo: number, hi: number) => number {
  let state = seed >>> 0;
  return (lo, hi) => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return lo + Math.floor((((t ^ (t >>> 14)) >>> 0) / 4294967296) * (hi - lo + 1));
  };
}

describe("findVoicings", () => {
  it.each([
    ["no notes", []],
    ["no finite notes", [NaN, Infinity, -Infinity]],
  ])("%s gives the empty list", (_label, notes) => {
    expect(findVoicings(standard, notes)).toEqual([]);
  });

  it.each([
    [
      "C3 E3 G3: library first, then the best searched shape, then alternatives from the open position",
      standard,
      [48, 52, 55],
      ["x 3 2 0 1 0", "x 3 5 5 5 3", "8 10 10 9 8 8", "x 3 2 0 1 3", "x 3 2 0 x x"],
    ],
    [
      "C4 E4 G4: a searched shape that sounds exactly the input comes before the library",
      standard,
      [60, 64, 67],
      ["x x x 5 5 3", "x 3 2 0 1 0", "x 3 5 5 5 3", "8 10 10 9 8 8"],
    ],
    [
      "E2 G#2 B2: the open E, the two barre forms, then the best searched shape",
      standard,
      [40, 44, 47],
      ["0 2 2 1 0 0", "x 7 9 9 9 7", "12 14 14 13 12 12", "0 2 2 1 0 x"],
    ],
    [
      "Eb standard Eb3 G3 Bb3: the library in its order",
      preset("halfStepDown"),
      [51, 55, 58],
      ["x 7 9 9 9 7", "12 14 14 13 12 12", "0 2 2 1 0 0"],
    ],
    ["C3 E3 G3 on the ukulele: from the searches alone", preset("ukuleleC"), [48, 52, 55], ["0 0 0 x"]],
  ])("%s", (_label, config, notes, head) => {
    const result = found(config, notes);
    expect(result.slice(0, head.length)).toEqual(head);
    expect(result).toHaveLength(8);
  });

  it("searches the alternatives from the first voicing's position", () => {
    // C4 E4 G4: the block is x x x 5 5 3 and the three library shapes, so the
    // alternatives are all searched, starting at fret 3.
    const result = findVoicings(standard, [60, 64, 67]);
    for (const alternative of result.slice(4)) {
      const fretted = alternative.filter((f): f is number => typeof f === "number" && f > 0);
      expect(Math.min(...fretted), alternative.join(" ")).toBeGreaterThanOrEqual(3);
      const notes = shapeNotes(standard, alternative);
      expect(notes.length).toBeGreaterThanOrEqual(3);
      expect(new Set(notes.map(pitchClass)).size).toBe(notes.length);
    }
  });

  it("puts the A-form ninth at fret 15 (lowest note C4) before the one at fret 3 (C3) for C4 E4 G4 Bb4 D5", () => {
    const result = found(standard, [60, 64, 67, 70, 74]);
    expect(result.indexOf("x 15 14 15 15 15")).toBeGreaterThanOrEqual(0);
    expect(result.indexOf("x 3 2 3 3 3")).toBeGreaterThan(result.indexOf("x 15 14 15 15 15"));
  });

  it("offers the A9 library shape only at fret 12", () => {
    const result = found(standard, [45, 49, 52, 55, 59]);
    expect(result).toContain("x 12 11 12 12 12");
    expect(result).not.toContain("x 0 -1 0 0 0");
  });

  it("with capo 2 places the D major forms from the capo", () => {
    const result = found(preset("standard", 2), [50, 54, 57]);
    expect(result.slice(0, 4)).toContain("x 3 5 5 5 3");
    expect(result.slice(0, 4)).toContain("8 10 10 9 8 8");
    expect(result).not.toContain("x x 0 2 3 2");
  });

  it("with limit 3 returns the first three of the primary block", () => {
    expect(found(standard, [48, 52, 55], { limit: 3 })).toEqual(found(standard, [48, 52, 55]).slice(0, 3));
    expect(found(standard, [48, 52, 55], { limit: 0 })).toEqual([]);
  });

  it("gives a single C4 seven voicings, filled from the primary ranking", () => {
    const result = findVoicings(standard, [60]);
    expect(result).toHaveLength(7);
    for (const s of result) expect(shapeNotes(standard, s).every((n) => pitchClass(n) === 0)).toBe(true);
    const ranked = rankVoicings(
      searchVoicings({
        config: standard,
        strings: 6,
        maxFret: 15,
        maxSpan: 4,
        minSounding: 1,
        pcSet: new Set([0]),
        pcList: [0],
        inputLowest: 60,
        bassPc: 0,
        weights: DEFAULT_VOICING_WEIGHTS,
      }),
    );
    expect(text(result)).toEqual(text(ranked.map((v) => v.shape)));
  });

  it.each([["dropD"], ["bassStandard"], ["ukuleleC"]])("on %s takes its first voicing from the search alone", (id) => {
    const config = preset(id);
    const ranked = rankVoicings(
      searchVoicings({
        config,
        strings: stringCount(config),
        maxFret: 15,
        maxSpan: 4,
        minSounding: 2,
        pcSet: new Set([0, 4, 7]),
        pcList: [0, 4, 7],
        inputLowest: 48,
        bassPc: 0,
        weights: DEFAULT_VOICING_WEIGHTS,
      }),
    );
    expect(findVoicings(config, [48, 52, 55])[0]).toEqual(ranked[0].shape);
  });

  it("ignores input order, repeats and non-finite entries", () => {
    expect(found(standard, [55, 48, NaN, 52, 48])).toEqual(found(standard, [48, 52, 55]));
  });

  it("returns copies that callers may change", () => {
    const first = findVoicings(standard, [48, 52, 55]);
    first[0][1] = 9;
    expect(findVoicings(standard, [48, 52, 55])[0]).toEqual(shape("x 3 2 0 1 0"));
  });
});

describe("searchVoicings scores", () => {
  const C = [0, 4, 7];
  // Input C3 (48) is the lowest note and C the bass throughout.
  const searchFromC3 = (pcList: number[], options: Partial<VoicingSearchOptions> = {}): ScoreMap =>
    searchVoicings({
      config: standard,
      strings: 6,
      maxFret: 15,
      maxSpan: 4,
      minSounding: 2,
      pcSet: new Set(pcList),
      pcList,
      inputLowest: 48,
      bassPc: 0,
      weights: DEFAULT_VOICING_WEIGHTS,
      ...options,
    });
  it.each([
    ["all terms of x 3 2 0 1 3", C, DEFAULT_VOICING_WEIGHTS, undefined, "48,52,55,60,67", "x 3 2 0 1 3", -0.75],
    [
      "the bass pitch class and register",
      C,
      DEFAULT_VOICING_WEIGHTS,
      undefined,
      "40,48,52,55,60,64",
      "0 3 2 0 1 0",
      7.45,
    ],
    ["inner mutes", C, DEFAULT_VOICING_WEIGHTS, undefined, "48,55,64", "x 3 x 0 x 0", 1.85],
    ["open strings high up and the position", C, DEFAULT_VOICING_WEIGHTS, undefined, "60,64,64,67", "x x 10 9 8 0", 14],
    [
      "a missing fifth, 4 pitch classes",
      [0, 4, 7, 10],
      DEFAULT_VOICING_WEIGHTS,
      undefined,
      "48,52,58",
      "x 3 2 3 x x",
      6.8,
    ],
    [
      "fifth and top extension missing, capped credit",
      [0, 4, 7, 10, 2],
      DEFAULT_VOICING_WEIGHTS,
      undefined,
      "48,52,58",
      "x 3 2 3 x x",
      18.8,
    ],
    [
      "a doubled note in an incomplete 5-pitch-class chord",
      [0, 4, 7, 10, 2],
      DEFAULT_VOICING_WEIGHTS,
      undefined,
      "48,52,58,60",
      "x 3 2 3 1 x",
      20.15,
    ],
    [
      "an extension below the top one",
      [0, 4, 7, 10, 2, 9],
      DEFAULT_VOICING_WEIGHTS,
      undefined,
      "48,52,58",
      "x 3 2 3 x x",
      26.3,
    ],
    [
      "a tone that is neither core nor extension",
      [0, 4, 6, 7, 10],
      DEFAULT_VOICING_WEIGHTS,
      undefined,
      "48,52,58",
      "x 3 2 3 x x",
      14.8,
    ],
    [
      "the alternative weights and the position target",
      C,
      ALTERNATIVE_VOICING_WEIGHTS,
      1,
      "48,52,55",
      "x 3 2 0 x x",
      0.9,
    ],
    // span 1.4 + inner mute 1.6 + five fretted 1.5 - five sounding 3.5 + position 8 1.2 + two groups at fret 10 2.5
    ["the fingering difficulty", [0, 5, 7], DEFAULT_VOICING_WEIGHTS, undefined, "48,55,65,67,72", "8 10 x 10 8 8", 4.7],
    // an octave above the bass 3.6 + span 1.4 + three fretted 0.9 - seven frets above the target 2.8
    ["the alternative bass register weight", C, ALTERNATIVE_VOICING_WEIGHTS, 1, "60,64,67", "x x 10 9 8 x", 3.1],
  ])("%s", (_label, pcList, weights, target, sig, expectedShape, expectedScore) => {
    const map = searchFromC3(pcList, { weights, positionTarget: target });
    const voicing = map.get(sig);
    expect(voicing?.shape).toEqual(shape(expectedShape));
    expect(voicing?.midiSig).toBe(sig);
    expect(voicing?.score).toBeCloseTo(expectedScore, 10);
  });

  it("counts the evaluation order of accepted shapes from 0 and keys the map by sounding notes", () => {
    const map = searchFromC3(C);
    const orders = [...map.values()].map((v) => v.order);
    expect(Math.min(...orders)).toBe(0);
    expect(new Set(orders).size).toBe(orders.length);
    for (const [sig, voicing] of map) expect(shapeNotes(standard, voicing.shape).join(",")).toBe(sig);
  });

  it("searches nothing from a start fret above the maximum fret", () => {
    expect(searchFromC3(C, { maxFret: 5, startFret: 6 }).size).toBe(0);
  });
});

describe("rankVoicings", () => {
  it("orders by score, then evaluation order, library entries first", () => {
    const v = (midiSig: string, score: number, order: number): Voicing => ({ midiSig, score, order, shape: [] });
    const map = new Map(
      [v("a", 1, 5), v("b", -Infinity, -2), v("c", 1, 3), v("d", 0.5, 9), v("e", -Infinity, -1)].map((x) => [
        x.midiSig,
        x,
      ]),
    );
    expect(rankVoicings(map).map((x) => x.midiSig)).toEqual(["b", "e", "d", "c", "a"]);
  });
});

describe("invariants of the result", () => {
  const chords = [
    [48, 52, 55],
    [45, 48, 52, 55],
    [40, 47, 52, 56, 59, 64],
    [50, 54, 57, 60],
    [52, 55, 60],
    [43, 47, 50, 53, 57],
    [48, 52, 55, 58, 62, 69],
    [60],
    [48, 55],
    [49, 52, 55, 58],
    [41, 45, 48, 52, 55, 59],
    [59, 60, 62, 64, 68],
  ];
  const configs: [string, FretboardConfig][] = [
    ["standard", standard],
    ["standard, capo 3", preset("standard", 3)],
    ["dropD", preset("dropD")],
    ["openG", preset("openG")],
    ["halfStepDown", preset("halfStepDown")],
    ["bassStandard", preset("bassStandard")],
    ["ukuleleC", preset("ukuleleC")],
  ];
  it.each(configs)("%s: distinct note sets, playable, within the span, only input pitch classes", (_id, config) => {
    for (const notes of chords) {
      const pcs = new Set(notes.map(pitchClass));
      const result = findVoicings(config, notes);
      expect(result.length).toBeLessThanOrEqual(8);
      const sigs = result.map((s) => shapeNotes(config, s).join(","));
      expect(new Set(sigs).size, `${notes}`).toBe(sigs.length);
      for (const s of result) {
        const label = `${notes} → ${s.join(" ")}`;
        expect(s).toHaveLength(stringCount(config));
        expect(
          s.every((f) => f === "x" || (Number.isInteger(f) && f >= 0 && f <= 15)),
          label,
        ).toBe(true);
        expect(assessFingering(s).feasible, label).toBe(true);
        const fretted = s.filter((f): f is number => typeof f === "number" && f > 0);
        if (fretted.length > 0) expect(Math.max(...fretted) - Math.min(...fretted), label).toBeLessThanOrEqual(4);
        expect(
          shapeNotes(config, s).every((n) => pcs.has(pitchClass(n))),
          label,
        ).toBe(true);
      }
    }
  });
});

describe("the pruned search equals the plain enumeration", () => {
  // The plain enumeration is slow, and the machines that run the tests are shared.
  const REFERENCE_TIMEOUT_MS = 120_000;
  const tunings = [
    ...tuningPresetList(),
    makeTuning("seven", "Seven", "B1 E2 A2 D3 G3 B3 E4".split(" ")),
    makeTuning("three", "Three", "G3 D4 A4".split(" ")),
  ];
  const randomInput = (next: (lo: number, hi: number) => number) => {
    const tuning = tunings[next(0, tunings.length - 1)];
    const config = makeFretboard(tuning, next(0, 1) === 0 ? 0 : next(1, 5));
    const notes: number[] = [];
    const size = next(1, 6);
    for (let i = 0; i < size; i++) notes.push(next(36, 80));
    return { config, notes };
  };

  it("findVoicings on 300 random chords, tunings, capos and options", { timeout: REFERENCE_TIMEOUT_MS }, () => {
    const next = seeded(20261213);
    for (let i = 0; i < 300; i++) {
      const { config, notes } = randomInput(next);
      const options: VoicingOptions =
        i % 3 === 0 ? {} : { maxFret: next(3, 15), maxSpan: next(1, 5), limit: next(1, 14) };
      expect(
        findVoicings(config, notes, options),
        `${config.tuning.id}+${config.capo} ${notes} ${JSON.stringify(options)}`,
      ).toEqual(referenceFindVoicings(config, notes, options));
    }
  });

  it.each(benchFretboards().map((config) => [`${config.tuning.id}, capo ${config.capo}`, config] as const))(
    "findVoicings on the benchmark's fretboards: %s",
    (_label, config) => {
      // Every 97th chord of the benchmark set: all qualities' shapes, inversions and random sets in turn.
      const chords = benchChords().filter((_, i) => i % 97 === 0);
      for (const notes of chords) {
        expect(findVoicings(config, notes), `${notes}`).toEqual(referenceFindVoicings(config, notes));
      }
    },
    REFERENCE_TIMEOUT_MS,
  );

  it(
    "searchVoicings maps, entry for entry, on 200 random inputs with either weights, filters, targets and start frets",
    {
      timeout: REFERENCE_TIMEOUT_MS,
    },
    () => {
      const next = seeded(77);
      const atLeastFour: SoundingFilter = (sounding) => sounding.length >= 4;
      for (let i = 0; i < 200; i++) {
        const { config, notes } = randomInput(next);
        const sorted = [...notes].sort((a, b) => a - b);
        const pcList = [...new Set(sorted.map(pitchClass))];
        // Properties are evaluated in the order written: the order of the random draws.
        const options: VoicingSearchOptions = {
          config,
          strings: stringCount(config),
          maxFret: next(3, 15),
          maxSpan: next(1, 5),
          minSounding: next(1, 3),
          pcSet: new Set(pcList),
          pcList,
          inputLowest: sorted[0],
          bassPc: pcList[0],
          weights: next(0, 1) === 0 ? DEFAULT_VOICING_WEIGHTS : ALTERNATIVE_VOICING_WEIGHTS,
          filter: [undefined, distinctPitchClassFilter, atLeastFour][next(0, 2)],
          positionTarget: next(0, 1) === 0 ? undefined : next(0, 12),
          startFret: next(1, 8),
        };
        const fast = [...searchVoicings(options).entries()];
        const plain = [...referenceSearch(options).entries()];
        expect(fast, `${config.tuning.id} ${notes} #${i}`).toEqual(plain);
      }
    },
  );
});
