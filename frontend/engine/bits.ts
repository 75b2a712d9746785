// Bit sets of small integers (pitch classes, intervals, strings) held in one
// 32-bit number: bit i set means i is in the set.

const TABLE_BITS = 12;
const BIT_COUNTS = new Uint8Array(1 << TABLE_BITS);
for (let m = 1; m < BIT_COUNTS.length; m++) BIT_COUNTS[m] = (m & 1) + BIT_COUNTS[m >> 1];

/** Number of set bits of a non-negative mask of up to 31 bits (a 12-bit pitch-class mask costs one lookup). */
export function bitCount(mask: number): number {
  let count = 0;
  for (let m = mask; m !== 0; m >>>= TABLE_BITS) count += BIT_COUNTS[m & ((1 << TABLE_BITS) - 1)];
  return count;
}

/** Index of the highest set bit of a non-zero mask. */
export function highestBit(mask: number): number {
  return 31 - Math.clz32(mask);
}
