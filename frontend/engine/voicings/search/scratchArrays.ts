// Typed arrays reused from one voicing search to the next. Allocating a typed
// array costs about a microsecond, as much as filling a whole one, and a
// search needs over a dozen. Searches run one at a time and keep no working
// array past their end, so each named one can live in the same array every
// time; an array only grows, to at most twice the largest size a search has
// asked for. With the default options on up to 8 strings that is about 150 KB
// for a search's scratch (voicingScratch.ts), most of it the arrays over every
// set of pitch classes of an input holding all 12, and about 160 KB for the
// best-first walk's queue: it held at most about 2,000 partial shapes over the
// benchmark set, and as many with 8 strings, 24 frets and a span of 6.
//
// A scratch array may be longer than asked for and holds what the last search
// left in it: callers write every entry they read.

type Scratch = Int32Array | Float64Array | Uint8Array;

const int32 = new Map<string, Int32Array>();
const float64 = new Map<string, Float64Array>();
const uint8 = new Map<string, Uint8Array>();

function scratch<T extends Scratch>(pool: Map<string, T>, make: (length: number) => T, name: string, size: number): T {
  let array = pool.get(name);
  if (array === undefined || array.length < size) {
    array = make(Math.max(size, (array?.length ?? 0) * 2, 16));
    pool.set(name, array);
  }
  return array;
}

/** The 32-bit integer scratch array of that name, at least `size` long. */
export function scratchInt32(name: string, size: number): Int32Array {
  return scratch(int32, (length) => new Int32Array(length), name, size);
}

/** The 64-bit float scratch array of that name, at least `size` long. */
export function scratchFloat64(name: string, size: number): Float64Array {
  return scratch(float64, (length) => new Float64Array(length), name, size);
}

/** The byte scratch array of that name, at least `size` long. */
export function scratchUint8(name: string, size: number): Uint8Array {
  return scratch(uint8, (length) => new Uint8Array(length), name, size);
}
