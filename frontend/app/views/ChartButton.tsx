import "./ChartButton.css";
import { useEffect, useRef, useState, memo } from "react";
import type { FileFormat } from "../bridge/index.ts";
import { PointerButton } from "./PointerButton.tsx";

/** The forms a chart is offered in, in the menu's order. */
export const CHART_FORMATS: readonly { format: FileFormat; text: string; title: string }[] = [
  { format: "svg", text: "SVG", title: "A picture that scales, for print and the web (.svg)" },
  { format: "png", text: "PNG", title: "A picture at twice the size of the diagram (.png)" },
  { format: "cho", text: "ChordPro", title: "Chord definitions for songbook programs (.cho)" },
];

export interface ChartButtonProps {
  /** The button's accessible name, saying whose chart it saves. */
  label: string;
  className: string;
  onChoose(format: FileFormat): void;
}

/**
 * "Chart": opens a small menu of the forms a chord chart is saved in; a
 * choice saves it and closes the menu, as do Escape and a press elsewhere.
 */
export const ChartButton = memo(function ChartButton({ label, className, onChoose }: ChartButtonProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLSpanElement>(null);

  useEffect(() => {
    if (!open) return;
    const closeOutside = (e: PointerEvent) => {
      if (!root.current?.contains(e.target as Node)) setOpen(false);
    };
    const closeOnEscape = (e: KeyboardEvent) => {
      if (e.key === "Escape") setOpen(false);
    };
    document.addEventListener("pointerdown", closeOutside, true);
    window.addEventListener("keydown", closeOnEscape);
    return () => {
      document.removeEventListener("pointerdown", closeOutside, true);
      window.removeEventListener("keydown", closeOnEscape);
    };
  }, [open]);

  return (
    <span className="chart-button-slot" ref={root}>
      <PointerButton
        className={`drag-grip-chart ${className}`}
        label={label}
        title="Save as a chord chart…"
        expanded={open}
        onPress={(e) => {
          e.stopPropagation();
          setOpen(!open);
        }}
      >
        Chart
      </PointerButton>
      {open && (
        <span className="chart-menu" role="menu" aria-label={label}>
          {CHART_FORMATS.map(({ format, text, title }) => (
            <span
              key={format}
              className="chart-menu-option"
              role="menuitem"
              data-format={format}
              title={title}
              onClick={(e) => {
                e.stopPropagation();
                setOpen(false);
                onChoose(format);
              }}
            >
              {text}
            </span>
          ))}
        </span>
      )}
    </span>
  );
});
