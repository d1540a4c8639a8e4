// Pictures the tests read: the browser's screenshots (PNG) and the game's
// road picture (BMP), both as rows of RGB, with the few searches the tests
// make in them. Only Node's own zlib: nothing to install for reading pixels.

import fs from 'node:fs';
import zlib from 'node:zlib';

export class Picture {
  constructor(width, height, rgb) {
    this.width = width;
    this.height = height;
    this.rgb = rgb; // 3 bytes a pixel, rows top down
  }

  // The colour at (x, y) as 0xRRGGBB, or -1 outside the picture.
  at(x, y) {
    x = Math.floor(x);
    y = Math.floor(y);
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return -1;
    const i = 3 * (y * this.width + x);
    return (this.rgb[i] << 16) | (this.rgb[i + 1] << 8) | this.rgb[i + 2];
  }

  // The pixels of a rectangle, clipped to the picture, as one string, to
  // compare two looks at the same place.
  region(x, y, width, height) {
    const rows = [];
    for (let row = Math.max(0, y); row < Math.min(this.height, y + height); row++) {
      const from = 3 * (row * this.width + Math.max(0, x));
      const to = 3 * (row * this.width + Math.min(this.width, x + width));
      rows.push(this.rgb.subarray(from, to).toString('base64'));
    }
    return rows.join('\n');
  }

  // The smallest rectangle holding every pixel of the colour, or null.
  bounds(colour) {
    let left = Infinity, top = Infinity, right = -1, bottom = -1;
    for (let y = 0; y < this.height; y++) {
      for (let x = 0; x < this.width; x++) {
        if (this.at(x, y) !== colour) continue;
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        bottom = y;
      }
    }
    return right < 0 ? null : { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
  }
}

export function hex(colour) {
  return '#' + colour.toString(16).padStart(6, '0');
}

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

// The PNGs a browser writes: 8 bits a sample, RGB or RGBA, not interlaced.
// Alpha is dropped: a screenshot of a page is opaque.
export function decodePng(bytes) {
  if (!bytes.subarray(0, 8).equals(PNG_SIGNATURE)) throw new Error('not a PNG');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let offset = 8; offset < bytes.length;) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colourType];
      if (depth !== 8 || !channels || interlace) {
        throw new Error(`a PNG of depth ${depth}, colour type ${colourType}, interlace ${interlace}`);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up[i];
      const c = i >= channels ? up[i - channels] : 0;
      let predicted;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) >> 1; break;
        case 4: {
          const p = a + b - c;
          const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`PNG row ${y} has filter ${filter}`);
      }
      out[i] = (line[i] + predicted) & 0xff;
    }
  }
  const rgb = Buffer.alloc(3 * width * height);
  for (let p = 0, q = 0; p < rgb.length; p += 3, q += channels) {
    rgb[p] = rows[q];
    rgb[p + 1] = rows[q + 1];
    rgb[p + 2] = rows[q + 2];
  }
  return new Picture(width, height, rgb);
}

// A 24-bit uncompressed BMP, the format of the game's pictures.
export function readBmp(path) {
  const data = fs.readFileSync(path);
  const offset = data.readUInt32LE(10);
  const width = data.readInt32LE(18);
  const height = data.readInt32LE(22);
  const bits = data.readUInt16LE(28);
  if (bits !== 24) throw new Error(`${path}: ${bits}-bit pictures are not read here`);
  const rows = Math.abs(height);
  const stride = Math.ceil((3 * width) / 4) * 4;
  const rgb = Buffer.alloc(3 * width * rows);
  for (let y = 0; y < rows; y++) {
    const source = offset + (height > 0 ? rows - 1 - y : y) * stride;
    for (let x = 0; x < width; x++) {
      const i = 3 * (y * width + x);
      rgb[i] = data[source + 3 * x + 2];
      rgb[i + 1] = data[source + 3 * x + 1];
      rgb[i + 2] = data[source + 3 * x];
    }
  }
  return new Picture(width, rows, rgb);
}
