// The "Key chords" palette and its toggle, wired to the store.

import { memo } from "react";
import { ALL_KEYS, keyName, type Key } from "../../engine/index.ts";
import { useAppActions, useAppSelector, type AppSnapshot } from "../state/index.ts";
import { KeyChordsToggle, KeyPalette } from "./KeyPalette.tsx";

const keyValue = (key: Key) => `${key.tonic} ${key.mode}`;
const KEY_OPTIONS = ALL_KEYS.map((key) => ({ value: keyValue(key), name: keyName(key) }));

const selectPalette = (s: AppSnapshot) => s.keyPalette;
const selectOpen = (s: AppSnapshot) => s.settings.keyChordsOpen === true;

export function StoreKeyPalette() {
  const palette = useAppSelector(selectPalette);
  const act = useAppActions();
  if (palette === null) return null;
  return (
    <KeyPalette
      keys={KEY_OPTIONS}
      chosen={palette.chosen === null ? "auto" : keyValue(palette.chosen)}
      hasKey={palette.key !== null}
      chords={palette.chords}
      sevenths={palette.sevenths}
      lastSymbol={palette.lastSymbol}
      next={palette.next}
      onChooseKey={(value) => act.setPaletteKey(ALL_KEYS.find((key) => keyValue(key) === value) ?? null)}
      onToggleSevenths={() => act.setPaletteSevenths(!palette.sevenths)}
      onChord={(notes) => act.onKeyChord([...notes])}
    />
  );
}

export const StoreKeyChordsToggle = memo(function StoreKeyChordsToggle() {
  const open = useAppSelector(selectOpen);
  const act = useAppActions();
  return <KeyChordsToggle open={open} onToggle={() => act.updateSettings({ keyChordsOpen: !open })} />;
});
