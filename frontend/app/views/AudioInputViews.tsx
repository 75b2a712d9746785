// The audio input's views wired to the store: the input pill (the only view
// that follows the level, so a level report re-renders nothing else), the
// settings panel's "Listen to audio input" row and the notice.

import { memo } from "react";
import { useAppActions, useAppSelector, shallowEqual, type AppSnapshot } from "../state/index.ts";
import { AudioNotice } from "./AudioNotice.tsx";
import { InputPill } from "./InputPill.tsx";
import { ListenSetting } from "./ListenSetting.tsx";

const selectPill = (s: AppSnapshot) => ({
  liveHost: s.liveHost,
  audioAvailable: s.audioInput.available,
  hearing: s.audioInput.hearing,
  // The level counts only while it is drawn.
  level: s.audioInput.hearing ? s.audioInput.level : 0,
});

export const StoreInputPill = memo(function StoreInputPill() {
  return <InputPill {...useAppSelector(selectPill, shallowEqual)} />;
});

const selectListenSetting = (s: AppSnapshot) => ({
  available: s.audioInput.available,
  listening: s.audioInput.listening,
});

/** The row exists only where the app can listen (the stand-alone app). */
export const StoreListenSetting = memo(function StoreListenSetting() {
  const { available, listening } = useAppSelector(selectListenSetting, shallowEqual);
  const act = useAppActions();
  return available ? <ListenSetting listening={listening} onToggle={act.toggleListening} /> : null;
});

const selectNotice = (s: AppSnapshot) => s.audioInput.notice;

export function StoreAudioNotice() {
  return <AudioNotice notice={useAppSelector(selectNotice)} />;
}
