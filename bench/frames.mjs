// Every change of the screen kept as a picture, for finding out what changed when (set
// PELVAR_BENCH_FRAMES to a folder): each is written as NNN-<ms>ms.png, the milliseconds since the
// launch, with the box of the pixels it changed in frames.txt. Written once the timing is over,
// so that writing them does not slow the watch down.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** An RGB picture of an XWD screen dump (32 bits a pixel, blue first). */
function png(dump, { start, height, row, pixel }) {
  const width = row / pixel;
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const from = start + y * row + x * pixel;
      const to = y * (width * 3 + 1) + 1 + x * 3;
      raw[to] = dump[from + 2];
      raw[to + 1] = dump[from + 1];
      raw[to + 2] = dump[from];
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits a channel
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw, { level: 1 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/** Keeps frames when PELVAR_BENCH_FRAMES names a folder; otherwise does nothing. */
export function frameKeeper(layout) {
  const folder = process.env.PELVAR_BENCH_FRAMES;
  const frames = [];
  return {
    keep(ms, dump, box) {
      if (folder) frames.push({ ms, dump: Buffer.from(dump), box });
    },
    write() {
      if (!folder) return;
      const run = path.join(folder, String(Date.now()));
      mkdirSync(run, { recursive: true });
      const lines = frames.map(({ ms, dump, box }, i) => {
        const name = `${String(i).padStart(3, '0')}-${Math.round(ms)}ms.png`;
        writeFileSync(path.join(run, name), png(dump, layout));
        return `${name} x ${box.left}-${box.right} y ${box.top}-${box.bottom}`;
      });
      writeFileSync(path.join(run, 'frames.txt'), `${lines.join('\n')}\n`);
    },
  };
}
