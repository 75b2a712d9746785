import "./Fretboard.css";
import { memo, useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { pitchClassName } from "../../engine/index.ts";
import type { BoardEntry } from "../state/index.ts";

export type { BoardEntry };

/** The part of a fretboard configuration the grid draws from. */
export interface BoardConfig {
  tuning: { strings: readonly number[] };
  capo: number;
}

export interface FretboardProps {
  config: BoardConfig;
  shape: readonly BoardEntry[];
  fretCount: number;
  flip: boolean;
  /** Left-handed: the grid is drawn mirrored, the open column at the right. */
  mirror?: boolean;
  onSetString(stringIndex: number, entry: BoardEntry): void;
}

export const BOARD_LABEL = "Fretboard — click a fret to build a chord";

/** Open note of each string with the capo applied, lowest string first. */
export function openNotes(config: BoardConfig): number[] {
  return config.tuning.strings.map((note) => note + config.capo);
}

/**
 * The string whose entry sounds the lowest note; on equal notes the lower
 * string index wins. -1 when no string sounds.
 */
export function bassString(opens: readonly number[], shape: readonly BoardEntry[]): number {
  let best = -1;
  let bestNote = Infinity;
  for (let s = 0; s < opens.length; s++) {
    const entry = shape[s];
    if (typeof entry !== "number") continue;
    const note = opens[s] + entry;
    if (note < bestNote) {
      best = s;
      bestNote = note;
    }
  }
  return best;
}

/** Next entry of an open cell: open, then muted, then off. */
export function nextOpenEntry(entry: BoardEntry | undefined): BoardEntry {
  if (entry === 0) return "x";
  if (entry === "x") return null;
  return 0;
}

/** Display rows top to bottom as string indices. */
export function displayRows(stringCount: number, flip: boolean): number[] {
  const rows = Array.from({ length: stringCount }, (_, i) => i);
  return flip ? rows : rows.reverse();
}

export interface FocusPos {
  row: number;
  col: number;
}

/** On a mirrored board the arrow keys follow the screen: left is towards the higher frets. */
function screenKey(key: string, mirror: boolean): string {
  if (!mirror) return key;
  if (key === "ArrowLeft") return "ArrowRight";
  if (key === "ArrowRight") return "ArrowLeft";
  return key;
}

/**
 * Where a key moves the grid's focus position, or null when the key does not
 * move it. Columns: 0 is the open column, 1..fretCount the frets; on a
 * mirrored board they run from right to left on screen.
 */
export function moveFocus(
  pos: FocusPos,
  key: string,
  rows: number,
  fretCount: number,
  mirror = false,
): FocusPos | null {
  switch (screenKey(key, mirror)) {
    case "ArrowUp":
      return { row: Math.max(0, pos.row - 1), col: pos.col };
    case "ArrowDown":
      return { row: Math.min(rows - 1, pos.row + 1), col: pos.col };
    case "ArrowLeft":
      return { row: pos.row, col: Math.max(0, pos.col - 1) };
    case "ArrowRight":
      return { row: pos.row, col: Math.min(fretCount, pos.col + 1) };
    case "Home":
      return { row: pos.row, col: 0 };
    case "End":
      return { row: pos.row, col: fretCount };
    default:
      return null;
  }
}

function isMarkerFret(fret: number): boolean {
  return [0, 3, 5, 7, 9].includes(fret % 12);
}

interface GridFocusInput {
  rows: readonly number[];
  stringCount: number;
  fretCount: number;
  mirror: boolean;
  onSetString: FretboardProps["onSetString"];
}

/**
 * The grid's one focusable cell (display row and column): clicking or focusing
 * a cell places it there, the arrow keys, Home and End move it, "x" mutes the
 * focused row's string, and a shrinking board pulls it back inside.
 */
function useGridFocus({ rows, stringCount, fretCount, mirror, onSetString }: GridFocusInput) {
  const [focus, setFocus] = useState<FocusPos>({ row: 0, col: 0 });
  const gridRef = useRef<HTMLDivElement>(null);
  const pendingFocus = useRef(false);

  // Shrinking the board pulls the focus position back inside it.
  const row = Math.min(focus.row, Math.max(0, stringCount - 1));
  const col = Math.min(focus.col, fretCount);
  // Adjusted while rendering, as React advises for state that follows props:
  // the render restarts at once with the position inside the board.
  if (row !== focus.row || col !== focus.col) setFocus({ row, col });

  useEffect(() => {
    if (!pendingFocus.current) return;
    pendingFocus.current = false;
    const s = rows[row];
    gridRef.current?.querySelector<HTMLElement>(`.fret-cell[data-s="${s}"][data-f="${col}"]`)?.focus();
  });

  const onPlace = useCallback((r: number, c: number) => {
    setFocus((current) => (current.row === r && current.col === c ? current : { row: r, col: c }));
  }, []);

  const onKey = useCallback(
    (e: KeyboardEvent<HTMLButtonElement>, stringIndex: number) => {
      if (e.key === "x" || e.key === "X") {
        onSetString(stringIndex, "x");
        return;
      }
      const next = moveFocus({ row, col }, e.key, stringCount, fretCount, mirror);
      if (!next) return;
      e.preventDefault();
      pendingFocus.current = true;
      setFocus(next);
    },
    [row, col, stringCount, fretCount, mirror, onSetString],
  );
  return { row, col, gridRef, onPlace, onKey };
}

/**
 * The board grid. It re-renders when its props change (shape, configuration,
 * fret count, flip, mirror) or the keyboard focus moves; a string row re-renders only
 * when what it draws changed.
 */
export const Fretboard = memo(function Fretboard({
  config,
  shape,
  fretCount,
  flip,
  mirror = false,
  onSetString,
}: FretboardProps) {
  const opens = useMemo(() => openNotes(config), [config]);
  const stringCount = opens.length;
  const rows = displayRows(stringCount, flip);
  const bass = bassString(opens, shape);
  const frets = useMemo(() => Array.from({ length: fretCount }, (_, i) => i + 1), [fretCount]);
  const { row, col, gridRef, onPlace, onKey } = useGridFocus({ rows, stringCount, fretCount, mirror, onSetString });

  return (
    <div
      className={"board" + (mirror ? " is-mirrored" : "")}
      role="group"
      aria-label={BOARD_LABEL}
      title={BOARD_LABEL}
      style={{ ["--frets" as string]: fretCount, ["--strings" as string]: stringCount }}
    >
      <div className="board-grid" ref={gridRef}>
        <div className="board-corner" aria-hidden="true" />
        <div className="board-corner" aria-hidden="true" />
        <FretNumbers frets={frets} />
        {rows.map((s, r) => (
          <StringRow
            key={s}
            string={s}
            row={r}
            open={opens[s]}
            number={stringCount - s}
            entry={shape[s] ?? null}
            isBass={s === bass}
            focusCol={r === row ? col : -1}
            frets={frets}
            onPlace={onPlace}
            onKey={onKey}
            onSetString={onSetString}
          />
        ))}
      </div>
    </div>
  );
});

const FretNumbers = memo(function FretNumbers({ frets }: { frets: readonly number[] }) {
  return frets.map((f) => (
    <div key={f} className={"fret-num" + (isMarkerFret(f) ? " is-marker" : "")} aria-hidden="true">
      {f}
      {isMarkerFret(f) && <span className={"fret-marker-dot" + (f % 12 === 0 ? " is-double" : "")} />}
    </div>
  ));
});

interface StringRowProps {
  /** String index, lowest string 0. */
  string: number;
  /** Display row, top 0. */
  row: number;
  /** Open note with the capo applied. */
  open: number;
  /** String number as players count, highest string 1. */
  number: number;
  entry: BoardEntry;
  isBass: boolean;
  /** Column of the grid's focus position when it is on this row, else -1. */
  focusCol: number;
  frets: readonly number[];
  onPlace(row: number, col: number): void;
  onKey(e: KeyboardEvent<HTMLButtonElement>, stringIndex: number): void;
  onSetString(stringIndex: number, entry: BoardEntry): void;
}

/** One string: its label, its open cell and its fret cells. */
const StringRow = memo(function StringRow(p: StringRowProps) {
  const { string: s, entry, isBass } = p;
  const label = pitchClassName(p.open);
  const openState = entry === 0 ? "open" : entry === "x" ? "muted" : "not played";
  const openBass = isBass && entry === 0;
  const openLabel =
    (openBass ? "bass: " : "") + `String ${p.number} ${label}: ${openState}. Activates open, then muted, then off.`;
  return (
    <>
      <div className="string-label" aria-hidden="true">
        {label}
      </div>
      <button
        type="button"
        className="fret-cell is-open"
        data-s={s}
        data-f={0}
        tabIndex={p.focusCol === 0 ? 0 : -1}
        aria-label={openLabel}
        title={openLabel}
        onFocus={() => p.onPlace(p.row, 0)}
        onClick={() => {
          p.onPlace(p.row, 0);
          p.onSetString(s, nextOpenEntry(entry));
        }}
        onKeyDown={(e) => p.onKey(e, s)}
      >
        {entry === "x" ? (
          <Token kind="muted" text="✕" />
        ) : (
          <Token kind={entry === 0 ? (openBass ? "bass" : "lit") : "empty"} text={label} />
        )}
      </button>
      {p.frets.map((f) => (
        <FretCell
          key={f}
          string={s}
          row={p.row}
          fret={f}
          number={p.number}
          label={label}
          name={pitchClassName(p.open + f)}
          pressed={entry === f}
          bass={entry === f && isBass}
          focused={f === p.focusCol}
          onPlace={p.onPlace}
          onKey={p.onKey}
          onSetString={p.onSetString}
        />
      ))}
    </>
  );
});

interface FretCellProps {
  string: number;
  row: number;
  fret: number;
  /** String number as players count. */
  number: number;
  /** Name of the string's open note. */
  label: string;
  /** Name of the note this fret sounds. */
  name: string;
  pressed: boolean;
  /** Pressed and sounding the lowest note. */
  bass: boolean;
  /** Holds the grid's focus position (the one cell reached by Tab). */
  focused: boolean;
  onPlace(row: number, col: number): void;
  onKey(e: KeyboardEvent<HTMLButtonElement>, stringIndex: number): void;
  onSetString(stringIndex: number, entry: BoardEntry): void;
}

/** One fret of a string; it re-renders only when what it draws changed. */
const FretCell = memo(function FretCell(p: FretCellProps) {
  const { string: s, fret: f, pressed } = p;
  const text = (p.bass ? "bass: " : "") + `String ${p.number} ${p.label}, fret ${f}` + (pressed ? `, ${p.name}` : "");
  return (
    <button
      type="button"
      className={"fret-cell is-fret" + (f === 1 ? " is-nutfret" : "")}
      data-s={s}
      data-f={f}
      tabIndex={p.focused ? 0 : -1}
      aria-label={text}
      aria-pressed={pressed}
      title={text}
      onFocus={() => p.onPlace(p.row, f)}
      onClick={() => {
        p.onPlace(p.row, f);
        p.onSetString(s, pressed ? null : f);
      }}
      onKeyDown={(e) => p.onKey(e, s)}
    >
      <Token kind={p.bass ? "bass" : pressed ? "lit" : "empty"} text={p.name} />
    </button>
  );
});

/**
 * A cell's token. Its element stays the same whatever it shows (a change of
 * class restarts the pop animation), and a bass token has the caret before it.
 */
const Token = memo(function Token({ kind, text }: { kind: "empty" | "lit" | "bass" | "muted"; text: string }) {
  return (
    <>
      {kind === "bass" && (
        <span className="bass-caret" aria-hidden="true">
          ▾
        </span>
      )}
      <span className={"token is-" + kind} title={kind === "bass" ? `bass: ${text}` : undefined}>
        {kind === "empty" ? null : text}
      </span>
    </>
  );
});
