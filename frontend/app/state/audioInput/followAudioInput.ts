// Keeping the state's audio input up to date: asked once ("getAudioInput")
// when the store connects, then followed through the "audioInput" reports.

import type { AudioInput, Unsubscribe } from "../../bridge/index.ts";
import type { StoreContext } from "../context.ts";

function sameAudioInput(a: AudioInput, b: AudioInput): boolean {
  return (
    a.available === b.available &&
    a.listening === b.listening &&
    a.hearing === b.hearing &&
    a.level === b.level &&
    a.notice === b.notice
  );
}

/**
 * Asks for the audio input and follows its reports until the returned
 * teardown runs. A report that arrives before the answer is newer than it,
 * so the answer is then dropped. A report equal to the one shown changes
 * nothing (a silent input at level 0 costs no update).
 */
export function followAudioInput({ core, host }: StoreContext): () => void {
  let cancelled = false;
  let reported = false;
  let unsubscribe: Unsubscribe | null = null;

  const show = (input: AudioInput) => {
    if (cancelled) return;
    core.update((state) => {
      if (!sameAudioInput(state.audioInput, input)) state.audioInput = input;
    });
  };

  void host.loadAudioInput().then((input) => {
    if (input !== null && !reported) show(input);
  });
  void host
    .subscribeAudioInput((input) => {
      reported = true;
      show(input);
    })
    .then((unsub) => {
      if (cancelled) unsub();
      else unsubscribe = unsub;
    });

  return () => {
    cancelled = true;
    unsubscribe?.();
  };
}
