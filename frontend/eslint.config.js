// Lint rules of the front end: the recommended JavaScript and TypeScript
// rules, React's rules of hooks for the page's components, and the folder
// doors of the engine.
import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import { defineConfig } from "eslint/config";
import globals from "globals";
import { basename, dirname, join, relative, resolve, sep } from "node:path";
import tseslint from "typescript-eslint";

/** Whether `folder` is `ancestor` or lies inside it. */
function within(folder, ancestor) {
  return folder === ancestor || folder.startsWith(ancestor + sep);
}

/**
 * Folder doors: code outside a folder reaches it only through the folder's
 * index.ts. Within the `roots` folders, a relative import may name any module
 * of the importing file's own folder or of a folder around it; any other
 * folder is entered through its index.ts from its parent folder or below, so
 * a subfolder's modules stay behind its parent's door too. A folder of test
 * helpers named "testing" is entered through its own index.ts from anywhere.
 * Imports of files outside the roots, and of style sheets, are left alone.
 */
const folderDoors = {
  meta: {
    type: "problem",
    docs: { description: "Enter another folder only through its index.ts" },
    schema: [
      {
        type: "object",
        properties: { roots: { type: "array", items: { type: "string" } } },
        additionalProperties: false,
      },
    ],
    messages: {
      door: "Import {{folder}} through its index.ts: code outside a folder uses only its door.",
    },
  },
  create(context) {
    const roots = (context.options[0]?.roots ?? []).map((root) => resolve(root));
    const fileFolder = dirname(context.filename);
    const check = (source) => {
      if (source === null || source === undefined || typeof source.value !== "string") return;
      // Style sheets and other assets are not modules with a door.
      if (!source.value.startsWith(".") || !/\.tsx?$/.test(source.value)) return;
      const target = resolve(fileFolder, source.value);
      const folder = dirname(target);
      if (!roots.some((root) => within(folder, root)) || within(fileFolder, folder)) return;
      // A folder of test helpers ("testing") is a door of its own, for tests anywhere.
      if (basename(folder) === "testing" && target === join(folder, "index.ts")) return;
      // The folder to enter: the outermost one around the target that does not hold this file.
      let entry = folder;
      while (!within(fileFolder, dirname(entry))) entry = dirname(entry);
      if (target !== join(entry, "index.ts")) {
        context.report({ node: source, messageId: "door", data: { folder: relative(fileFolder, entry) } });
      }
    };
    return {
      ImportDeclaration: (node) => check(node.source),
      ExportNamedDeclaration: (node) => check(node.source),
      ExportAllDeclaration: (node) => check(node.source),
      ImportExpression: (node) => check(node.source),
    };
  },
};

/** The folders whose subfolders are entered only through their doors. */
const DOOR_ROOTS = [join(import.meta.dirname, "engine"), join(import.meta.dirname, "app")];

export default defineConfig([
  { ignores: ["dist/", "dist-counts/", "node_modules/", "test-results/"] },
  js.configs.recommended,
  tseslint.configs.recommended,
  reactHooks.configs.flat.recommended,
  {
    languageOptions: {
      globals: { ...globals.browser, ...globals.node },
    },
    rules: {
      // Arguments and locals named with a leading underscore are unused on purpose.
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
    },
  },
  {
    // The engine's concept folders (pitch, chords, fretboard, ...) and the
    // page's (bridge, store, state and its parts, views) each open with an
    // index.ts that is their only door.
    files: ["engine/**/*.ts", "app/**/*.{ts,tsx}", "bench/**/*.ts"],
    plugins: { local: { rules: { "folder-doors": folderDoors } } },
    rules: { "local/folder-doors": ["error", { roots: DOOR_ROOTS }] },
  },
]);
