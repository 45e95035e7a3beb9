// Rewrites a WebAssembly module so that one exported function traps at once:
// its body becomes `unreachable`, everything else stays byte for byte.
const IMPORT_SECTION = 2;
const EXPORT_SECTION = 7;
const CODE_SECTION = 10;
const FUNCTION = 0;
const TABLE = 1;
const GLOBAL = 3;
const TRAP_BODY = [0x03, 0x00, 0x00, 0x0b]; // 3 bytes: no locals, unreachable, end

class Reader {
  constructor(bytes, at) {
    this.bytes = bytes;
    this.at = at;
  }

  byte() {
    return this.bytes[this.at++];
  }

  // An unsigned LEB128 number.
  number() {
    let value = 0;
    for (let scale = 1; ; scale *= 128) {
      const byte = this.byte();
      value += (byte & 0x7f) * scale;
      if (byte < 0x80) return value;
    }
  }

  name() {
    const length = this.number();
    this.at += length;
    return this.bytes.subarray(this.at - length, this.at).toString();
  }
}

function leb128(value) {
  const bytes = [];
  do {
    bytes.push((value & 0x7f) | (value >= 0x80 ? 0x80 : 0));
    value = Math.floor(value / 128);
  } while (value);
  return bytes;
}

function sections(wasm) {
  const found = {};
  for (const reader = new Reader(wasm, 8); reader.at < wasm.length;) {
    const from = reader.at;
    const id = reader.byte();
    const size = reader.number();
    found[id] = { from, start: reader.at, end: reader.at + size };
    reader.at += size;
  }
  return found;
}

function importedFunctions(wasm, section) {
  if (!section) return 0;
  const reader = new Reader(wasm, section.start);
  let functions = 0;
  for (let count = reader.number(); count > 0; --count) {
    reader.name();
    reader.name();
    const kind = reader.byte();
    if (kind === FUNCTION) {
      functions += 1;
      reader.number();
    } else if (kind === GLOBAL) {
      reader.at += 2;
    } else {
      if (kind === TABLE) reader.byte();
      const hasMaximum = reader.byte() & 1;
      reader.number();
      if (hasMaximum) reader.number();
    }
  }
  return functions;
}

function exportedFunction(wasm, section, wanted) {
  const reader = new Reader(wasm, section.start);
  for (let count = reader.number(); count > 0; --count) {
    const name = reader.name();
    const kind = reader.byte();
    const index = reader.number();
    if (name === wanted && kind === FUNCTION) return index;
  }
  throw new Error(`the module exports no function ${wanted}`);
}

export function withTrap(wasm, exportName) {
  const found = sections(wasm);
  const target =
    exportedFunction(wasm, found[EXPORT_SECTION], exportName) -
    importedFunctions(wasm, found[IMPORT_SECTION]);
  const code = found[CODE_SECTION];
  const reader = new Reader(wasm, code.start);
  const count = reader.number();
  const bodies = [Buffer.from(leb128(count))];
  for (let k = 0; k < count; ++k) {
    const from = reader.at;
    const size = reader.number();
    reader.at += size;
    bodies.push(k === target ? Buffer.from(TRAP_BODY) : wasm.subarray(from, reader.at));
  }
  const content = Buffer.concat(bodies);
  return Buffer.concat([
    wasm.subarray(0, code.from),
    Buffer.from([CODE_SECTION, ...leb128(content.length)]),
    content,
    wasm.subarray(code.end),
  ]);
}
