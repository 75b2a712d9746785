// The store under test: a harness that starts a store on fake hosts and
// storage, with a few fixtures.

export {
  C_OPEN,
  C_OPEN_NOTES,
  MemoryStorage,
  act,
  installStoreTestEnvironment,
  setup,
  throwingStorage,
  track,
} from "./storeHarness.ts";
