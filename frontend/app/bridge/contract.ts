// The bridge contract as the page's types: contract/bridge.json, at the top of
// the tree, lists the native functions (with their arguments and results),
// the events and the start-up options once; the native side generates its
// names from the same file. A name the contract does not list does not
// type-check here, and the bridge's tests hold each call's arguments to it.

type Contract = typeof import("../../../contract/bridge.json");

/** A native function of the editor ("sendNotes", "armDragSeq", …). */
export type NativeFunctionName = keyof Contract["functions"];

/** An event the editor sends to the page ("midiNotes", "midiFileFailed"). */
export type NativeEventName = keyof Contract["events"];

/** An entry of the page's initialisation data that the editor may set ("fileDrag"). */
export type StartupOptionName = keyof Contract["startupOptions"];

/** The start-up option by which the editor asks the page to run the grip's drag itself, and its value. */
export const PAGE_DRAG_OPTION: StartupOptionName = "fileDrag";
export const PAGE_DRAG_VALUE = "page";
