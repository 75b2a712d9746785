// Prints the size of dist/ packed as a ZIP archive (every file deflated at the
// highest level) and warns when it exceeds the budget; with --strict it fails.
// Pass an output path to keep the archive.
import { crc32, deflateRawSync } from "node:zlib";
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";

const BUDGET = 150_000;
const dist = join(import.meta.dirname, "..", "dist");

function walk(dir) {
  return readdirSync(dir)
    .sort()
    .flatMap((name) => {
      const path = join(dir, name);
      return statSync(path).isDirectory() ? walk(path) : [path];
    });
}

const locals = [];
const centrals = [];
let offset = 0;
for (const path of walk(dist)) {
  const data = readFileSync(path);
  const name = Buffer.from("dist/" + relative(dist, path).split("\\").join("/"));
  const packed = deflateRawSync(data, { level: 9 });
  const stored = packed.length >= data.length;
  const body = stored ? data : packed;
  const crc = crc32(data);
  const local = Buffer.alloc(30);
  local.writeUInt32LE(0x04034b50, 0);
  local.writeUInt16LE(20, 4);
  local.writeUInt16LE(stored ? 0 : 8, 8);
  local.writeUInt32LE(crc, 14);
  local.writeUInt32LE(body.length, 18);
  local.writeUInt32LE(data.length, 22);
  local.writeUInt16LE(name.length, 26);
  const central = Buffer.alloc(46);
  central.writeUInt32LE(0x02014b50, 0);
  central.writeUInt16LE(20, 4);
  central.writeUInt16LE(20, 6);
  central.writeUInt16LE(stored ? 0 : 8, 10);
  central.writeUInt32LE(crc, 16);
  central.writeUInt32LE(body.length, 20);
  central.writeUInt32LE(data.length, 24);
  central.writeUInt16LE(name.length, 28);
  central.writeUInt32LE(offset, 42);
  locals.push(local, name, body);
  centrals.push(central, name);
  offset += local.length + name.length + body.length;
  console.log(
    `  ${name.toString().padEnd(40)} ${String(data.length).padStart(8)} -> ${String(body.length).padStart(7)}`,
  );
}
const directory = Buffer.concat(centrals);
const end = Buffer.alloc(22);
end.writeUInt32LE(0x06054b50, 0);
end.writeUInt16LE(centrals.length / 2, 8);
end.writeUInt16LE(centrals.length / 2, 10);
end.writeUInt32LE(directory.length, 12);
end.writeUInt32LE(offset, 16);
const archive = Buffer.concat([...locals, directory, end]);
const args = process.argv.slice(2);
const strict = args.includes("--strict");
const out = args.find((a) => !a.startsWith("--"));
if (out) writeFileSync(out, archive);

console.log(`dist zipped: ${archive.length} bytes (budget ${BUDGET})`);
if (archive.length > BUDGET) {
  console.error(`dist-size: the archive is ${archive.length - BUDGET} bytes over budget`);
  if (strict) process.exit(1);
}
