// SPDX-License-Identifier: MIT
// Reads the pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced: what chromium writes) and sums
// up what a test needs to know: is anything drawn there.
import {inflateSync} from 'node:zlib';

export function decodePng(buffer) {
    if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
    let offset = 8, width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < buffer.length) {
        const length = buffer.readUInt32BE(offset), type = buffer.toString('latin1', offset + 4, offset + 8);
        const body = buffer.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const depth = body[8], colour = body[9], interlace = body[12];
            if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6)) throw new Error('unsupported PNG');
            channels = colour === 6 ? 4 : 3;
        } else if (type === 'IDAT') data.push(body);
        offset += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data)), stride = width * channels;
    const pixels = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
            let add = 0;
            if (filter === 1) add = a;
            else if (filter === 2) add = b;
            else if (filter === 3) add = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = (line[i] + add) & 255;
        }
        for (let x = 0; x < width; x++) {
            pixels[(y * width + x) * 4] = line[x * channels];
            pixels[(y * width + x) * 4 + 1] = line[x * channels + 1];
            pixels[(y * width + x) * 4 + 2] = line[x * channels + 2];
            pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
        }
        previous = line;
    }
    return {width, height, pixels};
}

// How many colours (to 4 bits a channel) the picture has, and the share of its commonest one. A blank or
// one-colour canvas has one colour and a share of 1.
export function colourSummary({width, height, pixels}) {
    const counts = new Map();
    for (let i = 0; i < width * height * 4; i += 4) {
        const key = (pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | pixels[i + 2] >> 4;
        counts.set(key, (counts.get(key) || 0) + 1);
    }
    return {colours: counts.size, commonest: Math.max(...counts.values()) / (width * height)};
}

// The share of pixels that differ (by more than 24 in any channel) between two pictures of one size.
export function changedShare(a, b) {
    if (a.width !== b.width || a.height !== b.height) return 1;
    let changed = 0;
    for (let i = 0; i < a.pixels.length; i += 4)
        if (Math.abs(a.pixels[i] - b.pixels[i]) > 24 || Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) > 24 ||
            Math.abs(a.pixels[i + 2] - b.pixels[i + 2]) > 24) changed++;
    return changed / (a.width * a.height);
}
