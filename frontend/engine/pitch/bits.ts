// Bit sets of small integers (pitch classes, intervals, strings) held in one
// 32-bit number: bit i set means i is in the set.

/**
 * Number of set bits of a non-negative mask of up to 31 bits: pairs, then
 * nibbles, then bytes are summed in place, and one multiplication adds the
 * four bytes into the top one.
 */
export function bitCount(mask: number): number {
  let m = mask - ((mask >>> 1) & 0x55555555);
  m = (m & 0x33333333) + ((m >>> 2) & 0x33333333);
  m = (m + (m >>> 4)) & 0x0f0f0f0f;
  return Math.imul(m, 0x01010101) >>> 24;
}

/** Index of the highest set bit of a non-zero mask. */
export function highestBit(mask: number): number {
  return 31 - Math.clz32(mask);
}
