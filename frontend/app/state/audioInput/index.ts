// The stand-alone app's audio input as the page shows it: the report kept in
// the state (`audioInput`, never saved by the page: the app keeps its own
// setting), followed from the native side while the store runs, and the
// setting "Listen to audio input" turned on and off. The notes heard reach
// the page as held notes and take the MIDI notes' path.

export { audioInputActions } from "./audioInputActions.ts";
export { followAudioInput } from "./followAudioInput.ts";
