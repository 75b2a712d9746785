import { memo } from "react";
// The recall read as a progression, wired to the store: the key
// label and the "Smooth" toggle after the chips.

import { useAppActions, useAppSelector, type AppSnapshot } from "../state/index.ts";
import { SmoothToggle, RecallKey } from "./ProgressionMarks.tsx";

export const selectProgression = (s: AppSnapshot) => s.progression;
const selectKeyLabel = (s: AppSnapshot) => s.progression.keyLabel;
const selectSmooth = (s: AppSnapshot) => s.settings.smoothVoicings === true;

export const StoreProgressionControls = memo(function StoreProgressionControls() {
  const label = useAppSelector(selectKeyLabel);
  const smooth = useAppSelector(selectSmooth);
  const act = useAppActions();
  return (
    <>
      <RecallKey label={label} />
      <SmoothToggle on={smooth} onToggle={() => act.updateSettings({ smoothVoicings: !smooth })} />
    </>
  );
});
