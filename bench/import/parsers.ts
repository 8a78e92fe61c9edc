// The three XML parsers the worksheet reader could stand on, each doing the
// same minimal work on the 100,000-order worksheet: every cell's reference,
// style, type and value text collected. Also whether each refuses a sheet
// that is not well-formed XML, which decides as much as speed.

import { unzipSync } from 'fflate';
import { SaxesParser } from 'saxes';
import { SAXParser, SaxEventType, type Tag, type Text } from 'sax-wasm';
import wasmUrl from 'sax-wasm/lib/sax-wasm.wasm?url';

interface CellRecord {
  r: string;
  s: string;
  t: string;
  v: string;
}

function withSaxes(xml: string): CellRecord[] {
  const cells: CellRecord[] = [];
  const parser = new SaxesParser({ position: false });
  let cell: CellRecord | undefined;
  let inValue = false;
  parser.on('opentag', (tag) => {
    if (tag.name === 'c') {
      const a = tag.attributes as Record<string, string>;
      cell = { r: a.r ?? '', s: a.s ?? '', t: a.t ?? '', v: '' };
    } else if (tag.name === 'v') inValue = true;
  });
  parser.on('text', (text) => {
    if (inValue && cell) cell.v += text;
  });
  parser.on('closetag', (tag) => {
    if (tag.name === 'v') inValue = false;
    else if (tag.name === 'c' && cell) cells.push(cell);
  });
  parser.write(xml).close();
  return cells;
}

function withDomParser(xml: string): CellRecord[] {
  const started = performance.now();
  const doc = new DOMParser().parseFromString(xml, 'application/xml');
  if (doc.getElementsByTagName('parsererror').length) throw new Error('parsererror');
  domParseMs = performance.now() - started;
  const cells: CellRecord[] = [];
  const sheetData = doc.documentElement.getElementsByTagName('sheetData')[0];
  for (let row = sheetData?.firstElementChild; row; row = row.nextElementSibling) {
    for (let c = row.firstElementChild; c; c = c.nextElementSibling) {
      const v = c.firstElementChild;
      cells.push({ r: c.getAttribute('r') ?? '', s: c.getAttribute('s') ?? '', t: c.getAttribute('t') ?? '', v: v?.textContent ?? '' });
    }
  }
  return cells;
}
let domParseMs = 0;

let wasm: Uint8Array | undefined;

async function withSaxWasm(bytes: Uint8Array): Promise<CellRecord[]> {
  wasm ??= new Uint8Array(await (await fetch(wasmUrl)).arrayBuffer());
  const parser = new SAXParser(SaxEventType.OpenTag | SaxEventType.CloseTag | SaxEventType.Text);
  await parser.prepareWasm(wasm);
  const cells: CellRecord[] = [];
  let cell: CellRecord | undefined;
  let inValue = false;
  parser.eventHandler = (type, detail) => {
    if (type === SaxEventType.OpenTag) {
      const tag = detail as Tag;
      if (tag.name === 'c') {
        cell = { r: '', s: '', t: '', v: '' };
        for (const a of tag.attributes) {
          const name = a.name.value;
          if (name === 'r' || name === 's' || name === 't') cell[name] = a.value.value;
        }
      } else if (tag.name === 'v') inValue = true;
    } else if (type === SaxEventType.Text) {
      if (inValue && cell) cell.v += (detail as Text).value;
    } else if (type === SaxEventType.CloseTag) {
      const tag = detail as Tag;
      if (tag.name === 'v') inValue = false;
      else if (tag.name === 'c' && cell) cells.push(cell);
    }
  };
  // Its buffer takes the document in pieces.
  for (let at = 0; at < bytes.length; at += 65536) parser.write(bytes.subarray(at, at + 65536));
  parser.end();
  return cells;
}

async function refuses(parse: () => unknown): Promise<boolean> {
  try {
    await parse();
    return false;
  } catch {
    return true;
  }
}

/** Median milliseconds of `runs` parses of the workbook's first sheet by each parser. */
export async function compareParsers(workbook: Uint8Array, runs: number) {
  const bytes = unzipSync(workbook, { filter: (f) => f.name === 'xl/worksheets/sheet1.xml' })['xl/worksheets/sheet1.xml'];
  const decode = () => new TextDecoder().decode(bytes);
  const candidates: Record<string, () => Promise<CellRecord[]> | CellRecord[]> = {
    saxes: () => withSaxes(decode()),
    DOMParser: () => withDomParser(decode()),
  };
  const broken = '<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></row></sheetData></worksheet>';
  const result: Record<string, { medianMs: number; cells: number; refusesMalformed: boolean }> = {};
  for (const [name, parse] of Object.entries(candidates)) {
    const times: number[] = [];
    let cells = 0;
    for (let i = 0; i < runs; i++) {
      const started = performance.now();
      cells = (await parse()).length;
      times.push(performance.now() - started);
    }
    times.sort((a, b) => a - b);
    const malformed =
      name === 'sax-wasm' ? () => withSaxWasm(new TextEncoder().encode(broken)) : name === 'saxes' ? () => withSaxes(broken) : () => withDomParser(broken);
    result[name] = { medianMs: Math.round(times[runs >> 1]), cells, refusesMalformed: await refuses(malformed) };
  }
  return { sheetBytes: bytes.length, domParseMs: Math.round(domParseMs), ...result };
}
