// A binary min-heap of integer items by number keys, on typed arrays that
// are reused from one use to the next (see scratchArrays.ts), so that filling
// and emptying it allocates nothing once they have grown.

import { scratchFloat64, scratchInt32 } from "./scratchArrays.ts";

/** The scratch names a heap's arrays are kept under. */
export interface HeapNames {
  items: string;
  keys: string;
}

export interface IndexHeap {
  names: HeapNames;
  items: Int32Array;
  keys: Float64Array;
  size: number;
}

/** An empty heap whose arrays live under `names`. */
export function emptyHeap(names: HeapNames, capacity: number): IndexHeap {
  return {
    names,
    items: scratchInt32(names.items, capacity),
    keys: scratchFloat64(names.keys, capacity),
    size: 0,
  };
}

function grow(heap: IndexHeap): void {
  const { items, keys } = heap;
  const capacity = 2 * Math.min(items.length, keys.length);
  heap.items = scratchInt32(heap.names.items, capacity);
  heap.keys = scratchFloat64(heap.names.keys, capacity);
  if (heap.items !== items) heap.items.set(items.subarray(0, heap.size));
  if (heap.keys !== keys) heap.keys.set(keys.subarray(0, heap.size));
}

/** Adds an item under its key. */
export function heapPush(heap: IndexHeap, item: number, key: number): void {
  if (heap.size === heap.items.length || heap.size === heap.keys.length) grow(heap);
  const { items, keys } = heap;
  let i = heap.size++;
  while (i > 0) {
    const up = (i - 1) >> 1;
    if (keys[up] <= key) break;
    items[i] = items[up];
    keys[i] = keys[up];
    i = up;
  }
  items[i] = item;
  keys[i] = key;
}

/** The least key held; the heap must not be empty. */
export function heapMinKey(heap: IndexHeap): number {
  return heap.keys[0];
}

/** Removes and returns the item with the least key; the heap must not be empty. */
export function heapPop(heap: IndexHeap): number {
  const { items, keys } = heap;
  const top = items[0];
  const size = --heap.size;
  const item = items[size];
  const key = keys[size];
  let i = 0;
  for (;;) {
    let next = 2 * i + 1;
    if (next >= size) break;
    if (next + 1 < size && keys[next + 1] < keys[next]) next++;
    if (keys[next] >= key) break;
    items[i] = items[next];
    keys[i] = keys[next];
    i = next;
  }
  items[i] = item;
  keys[i] = key;
  return top;
}
