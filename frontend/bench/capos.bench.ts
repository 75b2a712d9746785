// suggestCapos over seeded random four-chord progressions of triads and
// seventh chords in standard tuning (the page runs it when the "Capo?" list
// opens).

import { defaultTuning, suggestCapos } from "../engine/index.ts";
import { measure, randomInt, seededRandom } from "./harness.ts";

const SEED = 20261213;
const PROGRESSIONS = 20;
const FORMS = [
  [0, 4, 7],
  [0, 3, 7],
  [0, 4, 7, 10],
  [0, 3, 7, 10],
];

function progressions(): number[][][] {
  const random = seededRandom(SEED);
  return Array.from({ length: PROGRESSIONS }, () =>
    Array.from({ length: 4 }, () => {
      const root = randomInt(random, 40, 52);
      return FORMS[randomInt(random, 0, FORMS.length - 1)].map((interval) => root + interval);
    }),
  );
}

export default function run(): void {
  const tuning = defaultTuning();
  measure("suggestCapos (20 random four-chord progressions, capos 0-7, standard tuning)", progressions(), (chords) =>
    suggestCapos(tuning, chords),
  );
}
