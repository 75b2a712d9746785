// The "Key chords" palette: whether it is open (a setting written only while
// on), the key and the chords it shows with those that usually follow the
// recall's last chord, and what its picker, toggle and chips do.

export { keyChordsActions, leastMovingVoicing } from "./keyChordsActions.ts";
export { isKeyChordsOpen, withKeyChordsOpen } from "./keyChordsSetting.ts";
export { keyPaletteView, type KeyPaletteView } from "./palette.ts";
