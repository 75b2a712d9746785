import { memo, type MouseEvent, type ReactNode } from "react";

export interface PointerButtonProps {
  className: string;
  label?: string;
  title?: string;
  pressed?: boolean;
  expanded?: boolean;
  selected?: boolean;
  role?: "button" | "option";
  onPress(e: MouseEvent<HTMLSpanElement>): void;
  children?: ReactNode;
}

/**
 * A clickable item that answers the pointer only: it is announced as a button
 * but never takes the keyboard focus, so clicks leave the focus where it was.
 */
export const PointerButton = memo(function PointerButton({
  className,
  label,
  title,
  pressed,
  expanded,
  selected,
  role = "button",
  onPress,
  children,
}: PointerButtonProps) {
  return (
    <span
      className={className}
      role={role}
      aria-label={label}
      title={title}
      aria-pressed={pressed}
      aria-expanded={expanded}
      aria-selected={selected}
      onClick={onPress}
    >
      {children}
    </span>
  );
});
