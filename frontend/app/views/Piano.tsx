import { noteName, pitchClassName } from "../../engine/index.ts";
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
  return WHITE_PCS.includes(((note % 12) + 12) % 12);
}

export function pianoLabel(notes: readonly number[]): string {
  const sorted = [...notes].sort((a, b) => a - b);
  const names = sorted.length ? sorted.map((n) => noteName(n)).join(", ") : "no notes";
  return `Piano voicing: ${names}. Click keys to build a chord.`;
}

export function Piano({ config, notes, selection, compact, onToggleKey }: PianoProps) {
  const { low, high } = pianoRange(config);
  const lit = new Set(notes);
  const held = new Set(selection);
  const bass = notes.length ? Math.min(...notes) : null;
  const keys: number[] = [];
  for (let n = low; n <= high; n++) keys.push(n);
  const whiteCount = keys.filter(isWhite).length;
  const whiteWidth = 100 / whiteCount;

  let whitesBelow = 0;
  const elements = keys.map((n) => {
    const white = isWhite(n);
    const isBass = n === bass;
    const isLit = lit.has(n) && !isBass;
    const isHeld = held.has(n);
    const cls =
      "key " +
      (white ? "is-white" : "is-black") +
      (isBass ? " is-bass" : isLit ? " is-lit" : "") +
      (isHeld ? " is-held" : "");
    let label = null;
    if (isLit || isBass || isHeld) label = <span className="key-label">{pitchClassName(n)}</span>;
    else if (n % 12 === 0 && !compact) label = <span className="key-octave">{noteName(n)}</span>;
    const style = white
      ? undefined
      : { left: `${(whitesBelow / whiteCount) * 100 - whiteWidth * 0.31}%`, width: `${whiteWidth * 0.62}%` };
    if (white) whitesBelow++;
    return (
      <div
        key={n}
        className={cls}
        role="button"
        aria-label={noteName(n)}
        aria-pressed={isHeld}
        data-midi={n}
        style={style}
        onClick={() => onToggleKey(n)}
      >
        {label}
      </div>
    );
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
}
