import "./FileNotice.css";
import { useEffect, useState } from "react";
import type { FileFailure, FileFailureHandler, Unsubscribe } from "../bridge/index.ts";

/** How long a notice stays before it goes by itself. */
export const FILE_NOTICE_MS = 4000;

export const FILE_NOTICE_TEXT: Record<FileFailure, string> = {
  drag: "The chord could not be prepared for dragging.",
  export: "The MIDI file could not be saved.",
  chart: "The chart could not be saved.",
};

export interface FileNoticeProps {
  /** Follows the native side's failed writes; resolves to the unsubscribe operation. */
  subscribe: (handler: FileFailureHandler) => Promise<Unsubscribe>;
}

/** A short notice when a drag, export or chart file could not be written; it disappears by itself. */
export function FileNotice({ subscribe }: FileNoticeProps) {
  const [failure, setFailure] = useState<{ kind: FileFailure; at: number } | null>(null);

  useEffect(() => {
    let unsubscribe: Unsubscribe | null = null;
    let gone = false;
    void subscribe((kind) => setFailure({ kind, at: Date.now() })).then((off) => {
      if (gone) off();
      else unsubscribe = off;
    });
    return () => {
      gone = true;
      unsubscribe?.();
    };
  }, [subscribe]);

  useEffect(() => {
    if (failure === null) return;
    const timer = setTimeout(() => setFailure(null), FILE_NOTICE_MS);
    return () => clearTimeout(timer);
  }, [failure]);

  if (failure === null) return null;
  return (
    <div className="file-notice" role="status">
      {FILE_NOTICE_TEXT[failure.kind]}
    </div>
  );
}
