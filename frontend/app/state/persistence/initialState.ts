// The state a new page starts from: local records, then the page address.

import { NO_AUDIO_INPUT } from "../../bridge/index.ts";
import { emptyShape, findTuning } from "../board/index.ts";
import {
  CUSTOM_TUNINGS_KEY,
  SELECTION_KEY,
  SETTINGS_KEY,
  readQuery,
  readStored,
  validateCustomTunings,
  validateSelection,
  validateSettings,
} from "./persistence.ts";
import type { AppState } from "../types.ts";

export function loadInitialState(storage: Storage | null, search: string): AppState {
  const customTunings = validateCustomTunings(readStored(storage, CUSTOM_TUNINGS_KEY));
  const selection = validateSelection(readStored(storage, SELECTION_KEY));
  const query = readQuery(search);
  return {
    customTunings,
    tuningId: selection.tuningId,
    capo: selection.capo,
    clickedShape: emptyShape(findTuning(customTunings, selection.tuningId).strings.length),
    mode: "click",
    liveNotes: null,
    rawHeldNotes: null,
    pianoSelection: [],
    recalledNotes: null,
    clickedVoicingIndex: 0,
    liveVoicingIndex: 0,
    frozen: false,
    recallList: [],
    settings: validateSettings(readStored(storage, SETTINGS_KEY)),
    liveHost: false,
    compact: query.compact,
    fretCount: query.fretCount,
    boardView: "guitar",
    settingsOpen: false,
    tuningPanelOpen: false,
    tuningDraft: null,
    restored: false,
    capoListOpen: false,
    paletteKey: null,
    paletteSevenths: false,
    voicingChoice: null,
    audioInput: NO_AUDIO_INPUT,
  };
}
