// The strummed voicings of the recogniser's test set: the E-form and A-form
// barres of major, minor, 7, m7 and maj7 on all twelve roots, and the common
// open shapes, as frets on a guitar in standard tuning. A shape is six
// entries, low E string first: a fret number, or -1 for a muted string.

/** The open strings of standard tuning, as MIDI notes (E2 A2 D3 G3 B3 E4). */
export const STANDARD_TUNING = [40, 45, 50, 55, 59, 64] as const;

/** The qualities of the set. */
export type SetQuality = "maj" | "min" | "7" | "m7" | "maj7";

export const SET_QUALITIES: readonly SetQuality[] = ["maj", "min", "7", "m7", "maj7"];

/** One voicing of the set. */
export interface SetVoicing {
  /** "E-form", "A-form" or "open". */
  form: string;
  quality: SetQuality;
  /** Six frets, low E first; -1 = muted. */
  frets: number[];
}

// Barre shapes relative to the barre fret, low E first; null = muted.
const E_FORM: Record<SetQuality, (number | null)[]> = {
  maj: [0, 2, 2, 1, 0, 0],
  min: [0, 2, 2, 0, 0, 0],
  "7": [0, 2, 0, 1, 0, 0],
  m7: [0, 2, 0, 0, 0, 0],
  maj7: [0, null, 1, 1, 0, null],
};
const A_FORM: Record<SetQuality, (number | null)[]> = {
  maj: [null, 0, 2, 2, 2, 0],
  min: [null, 0, 2, 2, 1, 0],
  "7": [null, 0, 2, 0, 2, 0],
  m7: [null, 0, 2, 0, 1, 0],
  maj7: [null, 0, 2, 1, 2, 0],
};

// Open shapes as strings of frets, low E first ("x" = muted).
const OPEN: [SetQuality, string][] = [
  ["maj", "x32010"],
  ["maj", "xx0232"],
  ["maj", "022100"],
  ["maj", "320003"],
  ["maj", "x02220"],
  ["min", "xx0231"],
  ["min", "022000"],
  ["min", "x02210"],
  ["7", "x32310"],
  ["7", "xx0212"],
  ["7", "020100"],
  ["7", "320001"],
  ["7", "x02020"],
  ["7", "x21202"],
  ["m7", "xx0211"],
  ["m7", "022030"],
  ["m7", "x02010"],
  ["maj7", "x32000"],
  ["maj7", "xx0222"],
  ["maj7", "021100"],
  ["maj7", "320002"],
  ["maj7", "x02120"],
  ["maj7", "xx3210"],
];

/** Every voicing of the set: barres first (roots C to B), then the open shapes. */
export function setVoicings(): SetVoicing[] {
  const voicings: SetVoicing[] = [];
  for (const quality of SET_QUALITIES) {
    for (let root = 0; root < 12; root++) {
      // The barre fret puts the root on the low E (E-form) or the A string (A-form), frets 1 to 12.
      voicings.push({ form: "E-form", quality, frets: barre(E_FORM[quality], ((root - 4 + 11) % 12) + 1) });
      voicings.push({ form: "A-form", quality, frets: barre(A_FORM[quality], ((root - 9 + 11) % 12) + 1) });
    }
  }
  for (const [quality, text] of OPEN)
    voicings.push({ form: "open", quality, frets: [...text].map((c) => (c === "x" ? -1 : Number(c))) });
  return voicings;
}

/** The notes a shape sounds, lowest string first. */
export function voicingNotes(frets: readonly number[]): number[] {
  const notes: number[] = [];
  frets.forEach((fret, string) => {
    if (fret >= 0) notes.push(STANDARD_TUNING[string] + fret);
  });
  return notes;
}

function barre(shape: (number | null)[], fret: number): number[] {
  return shape.map((offset) => (offset === null ? -1 : fret + offset));
}
