import { describe, expect, it } from "vitest";
import { bitCount, highestBit } from "./bits.ts";

function countBySteps(mask: number): number {
  let count = 0;
  for (let bit = 0; bit < 31; bit++) if ((mask >>> bit) & 1) count++;
  return count;
}

describe("bitCount", () => {
  it.each([
    [0, 0],
    [1, 1],
    [0b100100010001, 4],
    [0xfff, 12],
    [1 << 30, 1],
    [0x7fffffff, 31],
    [0x55555555, 16],
  ])("counts the bits of %i", (mask, count) => {
    expect(bitCount(mask)).toBe(count);
  });

  it("agrees with counting bit by bit over masks of every width", () => {
    for (let mask = 1; mask < 0x7fffffff; mask = mask * 3 + 7) {
      expect(bitCount(mask)).toBe(countBySteps(mask));
    }
  });
});

describe("highestBit", () => {
  it.each([
    [1, 0],
    [0b1010, 3],
    [0xfff, 11],
    [0x7fffffff, 30],
  ])("of %i is %i", (mask, bit) => {
    expect(highestBit(mask)).toBe(bit);
  });
});
