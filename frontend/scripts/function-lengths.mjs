// Lists the longest functions of the front end's TypeScript, longest first:
// function declarations, methods, accessors, constructors, function
// expressions and arrow functions (React components among them), each with
// its length in lines (from its first line to its last, comments inside
// included), where it starts and a name.
//
//   node scripts/function-lengths.mjs [options] [folder or file ...]
//
// Folders are searched for .ts and .tsx files (node_modules and dist left
// out); without any, the current folder is. A function inside another is
// listed on its own and also counts towards the outer one's length.
//
// Options:
//   --top N         how many functions to list (default 20; 0 lists all)
//   --min N         only functions of at least N lines
//   --skip-tests    leave out *.test.ts and *.test.tsx files

import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import ts from "typescript";

const SKIPPED_FOLDERS = new Set(["node_modules", "dist", ".git"]);

/** The command line as options and paths; exits with a message on a bad option. */
function readArguments(argv) {
  const options = { top: 20, min: 0, skipTests: false, paths: [] };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === "--top" || arg === "--min") {
      const value = Number(argv[++i]);
      if (!Number.isInteger(value) || value < 0) {
        console.error(`${arg} needs a whole number`);
        process.exit(2);
      }
      options[arg.slice(2)] = value;
    } else if (arg === "--skip-tests") {
      options.skipTests = true;
    } else if (arg === "--help" || arg === "-h") {
      console.log("node scripts/function-lengths.mjs [--top N] [--min N] [--skip-tests] [folder or file ...]");
      process.exit(0);
    } else if (arg.startsWith("--")) {
      console.error(`Unknown option ${arg}`);
      process.exit(2);
    } else {
      options.paths.push(arg);
    }
  }
  if (options.paths.length === 0) options.paths.push(".");
  return options;
}

/** Whether the file is TypeScript source this script reads. */
function isSource(file, skipTests) {
  if (!/\.tsx?$/.test(file) || file.endsWith(".d.ts")) return false;
  return !(skipTests && /\.test\.tsx?$/.test(file));
}

/** Every source file under a path (a folder searched recursively, or one file). */
function sourceFiles(path, skipTests) {
  if (!statSync(path).isDirectory()) return isSource(path, skipTests) ? [path] : [];
  const files = [];
  for (const entry of readdirSync(path, { withFileTypes: true })) {
    const full = join(path, entry.name);
    if (entry.isDirectory()) {
      if (!SKIPPED_FOLDERS.has(entry.name)) files.push(...sourceFiles(full, skipTests));
    } else if (isSource(entry.name, skipTests)) {
      files.push(full);
    }
  }
  return files;
}

/** The text of a name node, shortened for computed names. */
function nameText(name, source) {
  if (ts.isIdentifier(name) || ts.isPrivateIdentifier(name) || ts.isStringLiteral(name)) return name.text;
  return name.getText(source).slice(0, 40);
}

/** A short label for the callee of a call that takes a function: `it("adds")`, `items.map`. */
function callLabel(call, source) {
  const callee = call.expression.getText(source).replace(/\s+/g, " ");
  const first = call.arguments[0];
  if (first !== undefined && ts.isStringLiteralLike(first))
    return `${callee}(${JSON.stringify(first.text.slice(0, 50))})`;
  return callee.length > 50 ? callee.slice(0, 47) + "..." : callee;
}

/** The name of the class or object literal a member belongs to, or "". */
function ownerName(node, source) {
  const owner = node.parent;
  if ((ts.isClassDeclaration(owner) || ts.isClassExpression(owner)) && owner.name) return owner.name.text + ".";
  if (ts.isObjectLiteralExpression(owner)) return "";
  return owner.name ? nameText(owner.name, source) + "." : "";
}

/** A readable name for a function-like node, from its own name or where it stands. */
function functionName(node, source) {
  if (ts.isConstructorDeclaration(node)) return ownerName(node, source) + "constructor";
  if (node.name !== undefined && !ts.isFunctionExpression(node)) {
    const prefix = ts.isFunctionDeclaration(node) ? "" : ownerName(node, source);
    return prefix + nameText(node.name, source);
  }
  const parent = node.parent;
  if (ts.isVariableDeclaration(parent) || ts.isPropertyAssignment(parent) || ts.isPropertyDeclaration(parent)) {
    return nameText(parent.name, source);
  }
  if (ts.isBinaryExpression(parent)) return parent.left.getText(source);
  if (ts.isCallExpression(parent)) return `${callLabel(parent, source)} callback`;
  if (ts.isExportAssignment(parent)) return "default export";
  if (node.name !== undefined) return nameText(node.name, source);
  return "(anonymous)";
}

/** Whether the node is a function with a body. */
function isFunctionWithBody(node) {
  return ts.isFunctionLike(node) && "body" in node && node.body !== undefined;
}

/** Every function with a body in one file, with its length in lines. */
function functionsOf(file) {
  const text = readFileSync(file, "utf8");
  const kind = file.endsWith(".tsx") ? ts.ScriptKind.TSX : ts.ScriptKind.TS;
  const source = ts.createSourceFile(file, text, ts.ScriptTarget.Latest, true, kind);
  const found = [];
  const visit = (node) => {
    if (isFunctionWithBody(node)) {
      const first = source.getLineAndCharacterOfPosition(node.getStart(source)).line;
      const last = source.getLineAndCharacterOfPosition(node.getEnd()).line;
      found.push({ lines: last - first + 1, file, line: first + 1, name: functionName(node, source) });
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

const options = readArguments(process.argv.slice(2));
const functions = options.paths
  .flatMap((path) => sourceFiles(path, options.skipTests))
  .flatMap(functionsOf)
  .filter((f) => f.lines >= options.min)
  .sort((a, b) => b.lines - a.lines || a.file.localeCompare(b.file) || a.line - b.line);
const shown = options.top === 0 ? functions : functions.slice(0, options.top);
for (const f of shown) {
  console.log(`${String(f.lines).padStart(5)}  ${relative(process.cwd(), f.file)}:${f.line}  ${f.name}`);
}
