import "./Piano.css";
import { memo } from "react";
import { noteName, pitchClass, pitchClassName } from "../../engine/index.ts";
import { openNotes, type BoardConfig } from "./Fretboard.tsx";

/** Frets above the open strings that the piano always spans. */
const PIANO_FRETS = 15;
const WHITE_PCS = [0, 2, 4, 5, 7, 9, 11];

export interface PianoProps {
  config: BoardConfig;
  notes: readonly number[];
  selection: readonly number[];
  compact: boolean;
  onToggleKey(note: number): void;
}

/** Lowest and highest key: whole octaves from the lowest open string to 15 frets above the highest. */
export function pianoRange(config: BoardConfig): { low: number; high: number } {
  const opens = openNotes(config);
  if (opens.length === 0) return { low: 48, high: 83 };
  const low = Math.floor(Math.min(...opens) / 12) * 12;
  const h = Math.max(...opens) + PIANO_FRETS;
  return { low, high: Math.ceil((h + 1) / 12) * 12 - 1 };
}

export function isWhite(note: number): boolean {
  return WHITE_PCS.includes(pitchClass(note));
}

export function pianoLabel(notes: readonly number[]): string {
  const sorted = [...notes].sort((a, b) => a - b);
  const names = sorted.length ? sorted.map((n) => noteName(n)).join(", ") : "no notes";
  return `Piano voicing: ${names}. Click keys to build a chord.`;
}

/**
 * The keyboard. It re-renders when its props change; a key re-renders only
 * when what it draws changed.
 */
export const Piano = memo(function Piano({ config, notes, selection, compact, onToggleKey }: PianoProps) {
  const { low, high } = pianoRange(config);
  const lit = new Set(notes);
  const held = new Set(selection);
  const bass = notes.length ? Math.min(...notes) : null;
  const keys: number[] = [];
  for (let n = low; n <= high; n++) keys.push(n);
  const whiteCount = keys.filter(isWhite).length;

  let whitesBelow = 0;
  const elements = keys.map((n) => {
    const white = isWhite(n);
    const isBass = n === bass;
    const key = (
      <PianoKey
        key={n}
        note={n}
        white={white}
        shown={isBass ? "bass" : lit.has(n) ? "lit" : null}
        held={held.has(n)}
        octaveLabel={n % 12 === 0 && !compact}
        whitesBelow={whitesBelow}
        whiteCount={whiteCount}
        onToggleKey={onToggleKey}
      />
    );
    if (white) whitesBelow++;
    return key;
  });

  return (
    <div
      className={"piano is-interactive" + (compact ? " is-compact" : "")}
      role="group"
      aria-label={pianoLabel(notes)}
    >
      <div className="piano-keys">{elements}</div>
    </div>
  );
});

interface PianoKeyProps {
  note: number;
  white: boolean;
  /** Sounding as the bass, sounding, or not sounding. */
  shown: "bass" | "lit" | null;
  held: boolean;
  /** Whether an unlit key shows its octave name (the Cs, outside the compact layout). */
  octaveLabel: boolean;
  /** White keys to the left of this key, which places a black key. */
  whitesBelow: number;
  whiteCount: number;
  onToggleKey(note: number): void;
}

const PianoKey = memo(function PianoKey(p: PianoKeyProps) {
  const n = p.note;
  const cls =
    "key " +
    (p.white ? "is-white" : "is-black") +
    (p.shown === "bass" ? " is-bass" : p.shown === "lit" ? " is-lit" : "") +
    (p.held ? " is-held" : "");
  // The label's element stays whatever it shows (the note's name, the octave's, or nothing), so a
  // new chord changes its class and text instead of adding and removing elements.
  let label = { className: "key-blank", text: "" };
  if (p.shown !== null || p.held) label = { className: "key-label", text: pitchClassName(n) };
  else if (p.octaveLabel) label = { className: "key-octave", text: noteName(n) };
  const whiteWidth = 100 / p.whiteCount;
  const style = p.white
    ? undefined
    : { left: `${(p.whitesBelow / p.whiteCount) * 100 - whiteWidth * 0.31}%`, width: `${whiteWidth * 0.62}%` };
  return (
    <div
      className={cls}
      role="button"
      aria-label={noteName(n)}
      aria-pressed={p.held}
      data-midi={n}
      style={style}
      onClick={() => p.onToggleKey(n)}
    >
      <span className={label.className}>{label.text}</span>
    </div>
  );
});
