// The preset tunings as data, in the order the tuning list offers them. Each
// row is
//
//   [id, name, notes]
//
//   id     the key the page saves and looks a preset up by
//   name   the name the tuning list shows
//   notes  the open strings' note names with octaves, string 0 first,
//          separated by single spaces

/** One preset row. */
export type TuningPresetRow = readonly [id: string, name: string, notes: string];

/** The preset rows, in offering order; the first is the default tuning. */
export const TUNING_PRESET_ROWS: readonly TuningPresetRow[] = [
  ["standard", "Standard (E A D G B E)", "E2 A2 D3 G3 B3 E4"],
  ["dropD", "Drop D (D A D G B E)", "D2 A2 D3 G3 B3 E4"],
  ["dadgad", "DADGAD (D A D G A D)", "D2 A2 D3 G3 A3 D4"],
  ["openG", "Open G (D G D G B D)", "D2 G2 D3 G3 B3 D4"],
  ["openD", "Open D (D A D F# A D)", "D2 A2 D3 F#3 A3 D4"],
  ["openE", "Open E (E B E G# B E)", "E2 B2 E3 G#3 B3 E4"],
  ["halfStepDown", "Eb Standard (Eb Ab Db Gb Bb Eb)", "Eb2 Ab2 Db3 Gb3 Bb3 Eb4"],
  ["dropC", "Drop C (C G C F A D)", "C2 G2 C3 F3 A3 D4"],
  ["bassStandard", "Bass Standard (E A D G)", "E1 A1 D2 G2"],
  ["ukuleleC", "Ukulele (G C E A)", "G4 C4 E4 A4"],
];
