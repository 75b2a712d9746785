// The page's only road to whatever hosts it (the plug-in's editor, a Max
// container, or nothing). Everything here is safe to call stand-alone.

export { isNativeHost, isWindowsHost, isPageDragHost, hasMaxOutput, isMaxHost } from "./host.ts";
export type { JuceBackend, JucePageObject, MaxPageObject } from "./host.ts";
export {
  callNative,
  invokeNative,
  loadUiState,
  saveUiState,
  loadJuceLibrary,
  juceLibraryUrl,
  setJuceLibraryLoader,
} from "./native.ts";
export type { JuceLibrary, JuceLibraryLoader } from "./native.ts";
export {
  subscribeHeldNotes,
  bindMaxInlet,
  detectLiveHost,
  heldNotesFromPayload,
  finiteNotes,
  HOST_RETRY_MS,
  HOST_RETRY_LIMIT,
} from "./heldNotes.ts";
export type { HeldNotesHandler, Unsubscribe } from "./heldNotes.ts";
export {
  playNotes,
  replay,
  addClip,
  sendSpace,
  maxOutlet,
  packSequence,
  armDrag,
  disarmDrag,
  beginDrag,
  armDragSeq,
  beginDragSeq,
  exportMidi,
  exportMidiSeq,
} from "./output.ts";
export type { Rect } from "./output.ts";
export { exportFile, armDragFile, beginDragFile, toBase64 } from "./fileOutput.ts";
export type { FileFormat } from "./fileOutput.ts";
export { installGlobalInputRules } from "./globalInput.ts";
export { preparedDragFile } from "./preparedDragFile.ts";
export { subscribeFileFailures, fileFailureFromPayload } from "./fileFailures.ts";
export type { FileFailure, FileFailureHandler } from "./fileFailures.ts";
export {
  NO_AUDIO_INPUT,
  audioInputFromPayload,
  loadAudioInput,
  setListening,
  subscribeAudioInput,
} from "./audioInput.ts";
export type { AudioInput, AudioInputHandler } from "./audioInput.ts";
