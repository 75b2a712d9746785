// Compares two PNG pictures pixel by pixel, allowing for anti-aliasing: a
// pixel differs when one of its channels is off by more than `channel`, and
// the pictures match when at most `share` of their pixels differ.
import { PNG } from "pngjs";

export interface PngDifference {
  /** Why the pictures cannot be compared (different sizes), if so. */
  mismatch?: string;
  differing: number;
  total: number;
}

export function comparePngs(a: Buffer, b: Buffer, channel = 24): PngDifference {
  const x = PNG.sync.read(a);
  const y = PNG.sync.read(b);
  const total = x.width * x.height;
  if (x.width !== y.width || x.height !== y.height)
    return { mismatch: `${x.width} × ${x.height} against ${y.width} × ${y.height}`, differing: total, total };
  let differing = 0;
  for (let i = 0; i < x.data.length; i += 4) {
    for (let c = 0; c < 3; c++) {
      if (Math.abs(x.data[i + c] - y.data[i + c]) > channel) {
        differing++;
        break;
      }
    }
  }
  return { differing, total };
}

/** True when at most `share` of the pixels differ. */
export function picturesMatch(d: PngDifference, share = 0.002): boolean {
  return d.mismatch === undefined && d.differing <= d.total * share;
}
