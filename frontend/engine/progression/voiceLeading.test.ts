import { describe, expect, it } from "vitest";
import { randomInt, seededRandom } from "../../bench/harness.ts";
import { CHORD_DICTIONARY } from "../chords/index.ts";
import { makeFretboard, shapeNotes, tuningPresets, type FretboardConfig, type Shape } from "../fretboard/index.ts";
import { leadShapes, shapeMove, voiceLead } from "./voiceLeading.ts";
import { findVoicings } from "../voicings/index.ts";

const shape = (text: string): Shape => text.split(" ").map((e) => (e === "x" ? "x" : Number(e)));

describe("shapeMove", () => {
  it.each<[string, string, string, number]>([
    ["equal shapes", "x 3 2 0 1 0", "x 3 2 0 1 0", 0],
    // x/3: 3, 3/2: 1, 2/0: 2, 0/0: 0, 1/0: 1, 0/3: 3
    ["open C to open G", "x 3 2 0 1 0", "3 2 0 0 0 3", 10],
    ["an open string counts as fret 0", "0 x x x x x", "5 x x x x x", 5],
    ["a string that starts sounding", "x x x x x x", "x x x x x 7", 3],
    ["a string that stops sounding, open or fretted", "0 9 x x x x", "x x x x x x", 6],
    ["both silent", "x x x x x x", "x x x x x x", 0],
    ["a barre moved two frets up", "3 5 5 4 3 3", "5 7 7 6 5 5", 12],
  ])("%s", (_name, a, b, cost) => {
    expect(shapeMove(shape(a), shape(b))).toBe(cost);
    expect(shapeMove(shape(b), shape(a))).toBe(cost);
  });

  it("treats untouched (null) strings as silent", () => {
    expect(shapeMove([null, 3, null], ["x", 3, 2])).toBe(3);
  });
});

describe("leadShapes", () => {
  it("trades rank against movement", () => {
    // Second chord: rank 0 is 12 frets away, rank 1 only 1 away: 1 + 1 < 0 + 12.
    const lists = [[shape("x 3 2 0 1 0")], [shape("x 15 14 12 13 12"), shape("x 3 2 0 1 1")]];
    expect(leadShapes(lists)).toEqual({ ranks: [0, 1], total: 2 });
  });

  it("keeps the first voicings when moving away costs more than it saves", () => {
    // Moving the first chord to rank 2 saves 1 fret but costs 2 in rank.
    const lists = [[shape("x x 3 x x x"), shape("x x 9 x x x"), shape("x x 4 x x x")], [shape("x x 5 x x x")]];
    expect(leadShapes(lists)).toEqual({ ranks: [0, 0], total: 2 });
  });

  it("breaks ties by the lexicographically smallest ranks", () => {
    // [0, 1]: 0 + 1 + 1 = 2 and [1, 0]: 1 + 1 + 0 = 2 cost alike; [0, 0] costs 3.
    const lists = [
      [shape("x x 2 x x x"), shape("x x 4 x x x")],
      [shape("x x 5 x x x"), shape("x x 3 x x x")],
    ];
    expect(leadShapes(lists)).toEqual({ ranks: [0, 1], total: 2 });
  });

  it("looks ahead past a locally cheap step", () => {
    // One string. Staying open for the second chord costs nothing now, but the
    // third chord is at fret 10: 0 + 0 + 10 = 10. Muting it instead costs rank
    // 1 and 3 + 3 to stop and start sounding: 7. A choice made chord by chord
    // from the left would stay open.
    const lists = [[shape("0")], [shape("0"), shape("x")], [shape("10")]];
    expect(leadShapes(lists)).toEqual({ ranks: [0, 1, 0], total: 7 });
  });

  it("handles a single chord and no chords", () => {
    expect(leadShapes([[shape("x 3 2 0 1 0"), shape("8 10 10 9 8 8")]])).toEqual({ ranks: [0], total: 0 });
    expect(leadShapes([])).toEqual({ ranks: [], total: 0 });
  });
});

/** Every choice of one voicing per chord, in lexicographic order of ranks; the first cheapest wins. */
function bruteForce(lists: Shape[][]): { ranks: number[]; total: number } {
  let best = { ranks: [] as number[], total: Infinity };
  const visit = (ranks: number[]): void => {
    if (ranks.length === lists.length) {
      let total = 0;
      ranks.forEach((r, i) => {
        total += r;
        if (i > 0) total += shapeMove(lists[i - 1][ranks[i - 1]], lists[i][r]);
      });
      if (total < best.total) best = { ranks: ranks.slice(), total };
      return;
    }
    lists[ranks.length].forEach((_, r) => visit([...ranks, r]));
  };
  visit([]);
  return best;
}

describe("voiceLead", () => {
  const standard = makeFretboard();

  it("equals brute force on 200 seeded random strips of 2 to 4 chords", () => {
    const random = seededRandom(16);
    const configs: FretboardConfig[] = [standard, makeFretboard(tuningPresets().dadgad, 2)];
    for (let strip = 0; strip < 200; strip++) {
      const config = configs[strip % configs.length];
      const chordCount = randomInt(random, 2, 4);
      const k = randomInt(random, 1, 8);
      const chords = Array.from({ length: chordCount }, () => {
        const quality = CHORD_DICTIONARY[randomInt(random, 0, 29)];
        const root = randomInt(random, 40, 63);
        return quality.intervals.map((i) => root + i);
      });
      const lists = chords.map((chord) => findVoicings(config, chord).slice(0, k));
      const expected = bruteForce(lists);
      const led = voiceLead(config, chords, k);
      expect(led.total, `strip ${strip}`).toBe(expected.total);
      expect(led.ranks, `strip ${strip}`).toEqual(expected.ranks);
      expect(led.shapes).toEqual(expected.ranks.map((r, i) => lists[i][r]));
      expect(led.notes).toEqual(led.shapes.map((s) => shapeNotes(config, s!)));
    }
  }, 120_000);

  it("leads C-G-Am-F in standard tuning to the open chords", () => {
    const chords = [
      [48, 52, 55, 60, 64],
      [43, 47, 50, 55, 59, 67],
      [45, 52, 57, 60, 64],
      [41, 48, 53, 57, 60, 65],
    ];
    const led = voiceLead(standard, chords);
    // The open C, G and Am are each their chord's first voicing (moves 10 and
    // 13). F's first voicing, the barre 1 3 3 2 1 1, is 8 away from the open
    // Am; its second, x x 3 2 1 1, only 5 (3 + 1 + 1 for the muted A string,
    // the D string and the high E), so rank 1 + 5 beats rank 0 + 8.
    expect(led.shapes.map((s) => s!.join(" "))).toEqual(["x 3 2 0 1 0", "3 2 0 0 0 3", "x 0 2 2 1 0", "x x 3 2 1 1"]);
    expect(led.ranks).toEqual([0, 0, 0, 1]);
    expect(led.total).toBe(1 + 10 + 13 + 5);
  });

  it("skips chords without voicings and leads their neighbours as neighbours", () => {
    const c = [48, 52, 55];
    const g = [43, 47, 50];
    const withGap = voiceLead(standard, [c, [], g]);
    const without = voiceLead(standard, [c, g]);
    expect(withGap.ranks).toEqual([without.ranks[0], null, without.ranks[1]]);
    expect(withGap.shapes[1]).toBeNull();
    expect(withGap.notes[1]).toBeNull();
    expect(withGap.total).toBe(without.total);
  });

  it("considers only the first k voicings", () => {
    const chords = [
      [48, 52, 55],
      [43, 47, 50],
    ];
    expect(voiceLead(standard, chords, 1)).toMatchObject({ ranks: [0, 0] });
    const led = voiceLead(standard, chords, 3);
    for (const r of led.ranks) expect(r).toBeLessThan(3);
  });
});
