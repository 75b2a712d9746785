// The views wired to the store: each selects the slice of the snapshot it
// draws (re-rendering only when that slice changes) and passes the store's
// operations as its event properties.

import { preparedDragFile } from "../bridge/index.ts";
import {
  CAPO_MIN_CHORDS,
  capoSuggestionsFor,
  shallowEqual,
  useAppActions,
  useAppSelector,
  type AppSnapshot,
} from "../state/index.ts";
// In the page's order from top to bottom, which is also the order in which
// their style sheets reach the built page.
import { StatusBar } from "./StatusBar.tsx";
import { Fretboard } from "./Fretboard.tsx";
import { RecallStrip } from "./RecallStrip.tsx";
import { CapoSuggestions } from "./CapoSuggestions.tsx";
import { selectProgression, StoreProgressionControls } from "./ProgressionControls.tsx";
import { StoreKeyChordsToggle } from "./KeyPaletteControls.tsx";
import { Piano } from "./Piano.tsx";
import { Readout } from "./Readout.tsx";
import { DragGrip } from "./DragGrip.tsx";
import { SettingsPanel, Transport, TuningPanel, type TuningControlsProps } from "./Controls.tsx";
import { StoreInputPill, StoreListenSetting } from "./AudioInputViews.tsx";

const selectStatus = (s: AppSnapshot) => ({
  analysis: s.shownAnalysis,
  tuningName: s.tuningName,
  capo: s.capo,
  liveHost: s.liveHost,
  compact: s.compact,
  frozen: s.frozen,
  voicingCount: s.voicings.length,
  voicingIndex: s.shownVoicingIndex,
  omittedNames: s.omittedNames,
  hintDismissed: s.settings.cyclerHintDismissed,
  settingsOpen: s.settingsOpen,
  tuningPanelOpen: s.tuningPanelOpen,
  boardView: s.boardView,
});

export function StoreStatusBar() {
  const p = useAppSelector(selectStatus, shallowEqual);
  const act = useAppActions();
  return (
    <StatusBar
      {...p}
      inputPill={<StoreInputPill />}
      onToggleFreeze={act.toggleFreeze}
      onPrev={act.onPrev}
      onNext={act.onNext}
      onDismissHint={act.onDismissHint}
      onToggleSettings={() => act.setSettingsOpen(!p.settingsOpen)}
      onToggleTuningPanel={() => act.setTuningPanelOpen(!p.tuningPanelOpen)}
      onBoardView={act.setBoardView}
      onAddChord={act.onAddClip}
    />
  );
}

const selectBoard = (s: AppSnapshot) => ({
  config: s.config,
  shape: s.shownShape,
  fretCount: s.fretCount,
  flip: s.settings.flipStrings,
  mirror: s.settings.leftHanded === true,
});

export function StoreFretboard() {
  const p = useAppSelector(selectBoard, shallowEqual);
  return <Fretboard {...p} onSetString={useAppActions().onSetString} />;
}

const selectPiano = (s: AppSnapshot) => ({
  config: s.config,
  notes: s.pianoNotes,
  selection: s.pianoSelection,
  compact: s.compact,
});

export function StorePiano() {
  const p = useAppSelector(selectPiano, shallowEqual);
  return <Piano {...p} onToggleKey={useAppActions().onToggleKey} />;
}

const selectRecall = (s: AppSnapshot) => s.recallList;

export function StoreRecallStrip() {
  const recall = useAppSelector(selectRecall);
  // The chips recall the progression's entries: the stored ones, or the voice-led ones while "Smooth" is on.
  const progression = useAppSelector(selectProgression);
  return (
    <RecallStrip
      recall={progression.chipEntries}
      numerals={progression.numerals}
      moved={progression.moved}
      onRecall={useAppActions().onRecall}
      tools={<StoreKeyChordsToggle />}
    >
      <StoreProgressionControls />
      {recall.length >= CAPO_MIN_CHORDS && <StoreCapoSuggestions />}
    </RecallStrip>
  );
}

const selectCapoList = (s: AppSnapshot) => ({
  recall: s.recallList,
  tuning: s.tuning,
  capo: s.capo,
  open: s.capoListOpen,
});

/** The recall's "Capo?" control; the suggestions are searched only while the list is open. */
function StoreCapoSuggestions() {
  const { recall, tuning, capo, open } = useAppSelector(selectCapoList, shallowEqual);
  const act = useAppActions();
  return (
    <CapoSuggestions
      symbols={recall.map((entry) => entry.symbol)}
      open={open}
      suggestions={open ? capoSuggestionsFor(tuning, recall) : []}
      currentCapo={capo}
      onToggle={() => act.setCapoListOpen(!open)}
      onChoose={(suggestion) => act.onChooseCapo(suggestion.capo)}
    />
  );
}

const selectAnalysis = (s: AppSnapshot) => s.shownAnalysis;

export function StoreReadout() {
  return <Readout analysis={useAppSelector(selectAnalysis)} />;
}

const selectGrip = (s: AppSnapshot) => ({
  shownNotes: s.shownNotes,
  recallCount: s.recallList.length,
  windowsHost: s.windowsHost,
  pageDrag: s.pageDragHost,
});

export function StoreDragGrip() {
  const p = useAppSelector(selectGrip, shallowEqual);
  const act = useAppActions();
  return (
    <DragGrip
      {...p}
      preparedDragFile={preparedDragFile}
      armChordDrag={act.armChordDrag}
      beginChordDrag={act.beginChordDrag}
      exportChord={act.exportChord}
      armRecallDrag={act.armRecallDrag}
      beginRecallDrag={act.beginRecallDrag}
      exportRecall={act.exportRecall}
      disarmDrag={act.disarmDrag}
      exportBoardChart={act.exportBoardChart}
      exportRecallChart={act.exportRecallChart}
      armDiagramDrag={act.armDiagramDrag}
      beginDiagramDrag={act.beginDiagramDrag}
    />
  );
}

const selectTuningControls = (s: AppSnapshot) => ({
  tuningId: s.tuning.id,
  capo: s.capo,
  customTunings: s.customTunings,
  currentCustom: s.currentCustomTuning,
  canReplay: s.canReplay,
});

function useTuningControls(): TuningControlsProps {
  const p = useAppSelector(selectTuningControls, shallowEqual);
  const act = useAppActions();
  return {
    ...p,
    onTuningChange: act.onTuningChange,
    onCapoChange: act.onCapoChange,
    onSaveCustomTuning: act.onSaveCustomTuning,
    onDeleteCustomTuning: act.onDeleteCustomTuning,
    onClear: act.onClear,
    onReplay: act.onReplay,
  };
}

export function StoreTransport() {
  return <Transport {...useTuningControls()} />;
}

const selectDraft = (s: AppSnapshot) => s.tuningDraft;

export function StoreTuningPanel() {
  const controls = useTuningControls();
  const draft = useAppSelector(selectDraft);
  const act = useAppActions();
  return (
    <TuningPanel
      {...controls}
      draft={draft}
      onDraft={act.setTuningDraft}
      onClose={() => {
        act.setTuningDraft(null);
        act.setTuningPanelOpen(false);
      }}
    />
  );
}

const selectBoardSettings = (s: AppSnapshot) => ({
  flipStrings: s.settings.flipStrings,
  leftHanded: s.settings.leftHanded === true,
});

export function StoreSettingsPanel() {
  const { flipStrings, leftHanded } = useAppSelector(selectBoardSettings, shallowEqual);
  const act = useAppActions();
  return (
    <SettingsPanel
      flipStrings={flipStrings}
      onFlip={() => act.updateSettings({ flipStrings: !flipStrings })}
      leftHanded={leftHanded}
      onLeftHanded={() => act.updateSettings({ leftHanded: !leftHanded })}
      onClose={() => act.setSettingsOpen(false)}
    >
      <StoreListenSetting />
    </SettingsPanel>
  );
}
