import { describe, expect, it } from "vitest";
import { emptyHeap, heapMinKey, heapPop, heapPush } from "./indexHeap.ts";

describe("index heap", () => {
  it("pops items by ascending key, growing past its first capacity, interleaved with pushes", () => {
    const heap = emptyHeap({ items: "heapTestItems", keys: "heapTestKeys" }, 2);
    let state = 7;
    const next = (): number => (state = (state * 1103515245 + 12345) % 2147483648) / 2147483648;
    const held: { item: number; key: number }[] = [];
    const popped: number[] = [];
    for (let item = 0; item < 500; item++) {
      const key = Math.floor(next() * 50) / 2;
      heapPush(heap, item, key);
      held.push({ item, key });
      if (item % 3 === 2) {
        const least = Math.min(...held.map((entry) => entry.key));
        expect(heapMinKey(heap)).toBe(least);
        const got = heapPop(heap);
        const at = held.findIndex((entry) => entry.item === got);
        expect(held[at].key).toBe(least);
        held.splice(at, 1);
        popped.push(got);
      }
    }
    const keys: number[] = [];
    while (heap.size > 0) {
      const got = heapPop(heap);
      keys.push(held.find((entry) => entry.item === got)!.key);
    }
    expect(keys).toEqual([...keys].sort((a, b) => a - b));
    expect(keys.length + popped.length).toBe(500);
  });
});
