// The bytes the plug-in writes for a packed chord sequence: a Standard MIDI
// File, format 1, one track, 960 ticks per quarter note, chord k from tick
// k x 3840 to (k + 1) x 3840, note-ons velocity 63 on channel 1 in the
// chord's order, then its note-offs (status 0x80, velocity 0), running status,
// end of track. Lets a browser test check the file its export call asks for.
// Chords must not repeat a note (the writer would pair the repeats).

const CHORD_TICKS = 3840;

function varLength(value: number): number[] {
  const bytes = [value & 0x7f];
  for (let v = value >>> 7; v > 0; v >>>= 7) bytes.unshift((v & 0x7f) | 0x80);
  return bytes;
}

/** Unpacks [count, n, notes..., n, notes...] into note lists. */
export function unpackSequence(packed: readonly number[]): number[][] {
  const chords: number[][] = [];
  let i = 1;
  for (let c = 0; c < packed[0]; c++) {
    const n = packed[i++];
    chords.push(packed.slice(i, i + n));
    i += n;
  }
  return chords;
}

export function sequenceMidiBytes(packed: readonly number[]): number[] {
  const events: { tick: number; bytes: number[] }[] = [];
  unpackSequence(packed).forEach((chord, k) => {
    if (new Set(chord).size !== chord.length) throw new Error("repeated note in a chord");
    const valid = chord.filter((n) => n >= 0 && n <= 127);
    for (const n of valid) events.push({ tick: k * CHORD_TICKS, bytes: [0x90, n, 63] });
    for (const n of valid) events.push({ tick: (k + 1) * CHORD_TICKS, bytes: [0x80, n, 0] });
  });
  // Stable: events at one tick keep the order they were added in (offs of a chord before the next chord's ons).
  events.sort((a, b) => a.tick - b.tick);
  const track: number[] = [];
  let tick = 0;
  let status = -1;
  for (const event of events) {
    track.push(...varLength(event.tick - tick));
    tick = event.tick;
    const [s, ...data] = event.bytes;
    if (s !== status) track.push(s);
    status = s;
    track.push(...data);
  }
  track.push(0x00, 0xff, 0x2f, 0x00);
  const length = [24, 16, 8, 0].map((shift) => (track.length >>> shift) & 0xff);
  return [
    ...[0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xc0],
    ...[0x4d, 0x54, 0x72, 0x6b, ...length],
    ...track,
  ];
}

/** "4D 54 ..." */
export function hex(bytes: readonly number[]): string {
  return bytes.map((b) => b.toString(16).toUpperCase().padStart(2, "0")).join(" ");
}
