// What a visit to the page costs: the bytes the browser transfers and the
// time from navigation to the menu on the screen, on a first visit (a fresh
// profile) and on repeat visits (the same browser going to the page again).
//
//   node bench/web_start.mjs [rounds] [repeats]
//
// rounds (default 5) fresh browsers, each with one first visit and repeats
// (default 2) repeat visits. The page is build/web (KRELVINA_WEB_DIR names
// another), served by scripts/web_serve.py; the browser is the tests'
// headless Chromium at 1280 × 720. Needs tests/web's packages (npm ci there).
// `taskset -c 0,1 node bench/web_start.mjs` keeps the browser, the server and
// this script to two cores, as on a small machine.
//
// The menu counts as shown at the first frame the browser paints with the
// menu's client area whole in it (the tests' findMenu): the browser's
// screencast hands over every frame it paints with the time it was painted,
// so no polling stands between the frame and the figure.

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { Player, WEB_DIR, startServer } from '../tests/web/harness.mjs';
import { decodePng } from '../tests/web/pictures.mjs';

const rounds = Number(process.argv[2] || 5);
const repeats = Number(process.argv[3] || 2);
const TIMEOUT_MS = 60000;

// One visit: navigates and answers the seconds to the menu's first frame,
// with what the browser fetched: per file, the bytes on the wire and the
// bytes of the body, and whether it came from the cache.
async function visit(player) {
  const session = await player.page.createCDPSession();
  await session.send('Network.enable');
  const files = new Map();
  session.on('Network.responseReceived', ({ requestId, response }) => {
    files.set(requestId, { url: response.url, status: response.status, wire: 0, body: 0,
                           cached: response.fromDiskCache || response.fromMemoryCache,
                           encoding: response.headers['content-encoding'] || '' });
  });
  session.on('Network.dataReceived', ({ requestId, dataLength }) => {
    if (files.has(requestId)) files.get(requestId).body += dataLength;
  });
  session.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    if (files.has(requestId)) files.get(requestId).wire = encodedDataLength;
  });

  let shown = null;
  let looking = Promise.resolve();
  const frames = [];
  session.on('Page.screencastFrame', ({ data, metadata, sessionId }) => {
    session.send('Page.screencastFrameAck', { sessionId }).catch(() => {});
    frames.push({ data, time: metadata.timestamp });
    // Frames are looked at in the order painted, one at a time.
    looking = looking.then(() => {
      const frame = frames.shift();
      if (shown === null && player.findMenu(decodePng(Buffer.from(frame.data, 'base64')))) {
        shown = frame.time;
      }
    });
  });
  // From a blank page, so that no frame of the visit before shows a menu.
  await player.page.goto('about:blank');
  await session.send('Page.startScreencast', { format: 'png', everyNthFrame: 1 });
  await player.page.goto(player.url, { waitUntil: 'load' });
  const start = await player.page.evaluate(() => performance.timeOrigin / 1000);
  const deadline = Date.now() + TIMEOUT_MS;
  while (shown === null) {
    if (Date.now() > deadline) throw new Error(`the menu did not show within ${TIMEOUT_MS} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
    await looking;
  }
  await session.send('Page.stopScreencast');
  await session.detach();
  return { seconds: shown - start, files: [...files.values()] };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const server = await startServer();
// A server that compresses makes each file's gzip once, on its first request:
// asked for every file first, so that no visit pays for that.
for (const name of fs.readdirSync(WEB_DIR)) {
  if (fs.statSync(path.join(WEB_DIR, name)).isFile()) {
    await (await fetch(server.url + name, { headers: { 'Accept-Encoding': 'gzip' } })).arrayBuffer();
  }
}
const profiles = fs.mkdtempSync(path.join(WEB_DIR, '..', 'web-start-'));
const first = [];
const again = [];
let firstFiles = [];
let againFiles = [];
try {
  for (let round = 0; round < rounds; round++) {
    const player = await new Player(fs.mkdtempSync(path.join(profiles, 'profile-')))
      .launch(server.url);
    try {
      const firstVisit = await visit(player);
      first.push(firstVisit.seconds);
      firstFiles = firstVisit.files;
      for (let n = 0; n < repeats; n++) {
        const repeat = await visit(player);
        again.push(repeat.seconds);
        againFiles = repeat.files;
      }
    } finally {
      await player.close();
    }
  }
} finally {
  server.stop();
  fs.rmSync(profiles, { recursive: true, force: true });
}

const seconds = (list) => list.map((s) => s.toFixed(2)).join(' ');
console.log(`first visit: ${seconds(first)} s, median ${median(first).toFixed(2)} s`);
console.log(`repeat visit: ${seconds(again)} s, median ${median(again).toFixed(2)} s`);
// Each file of the page as the server has it, gzipped at level 9 besides:
// what a server that compresses would send at best.
const total = { wire: 0, body: 0, gzip: 0, againWire: 0 };
console.log('file | status | on the wire | body | gzip -9 of the file | on the wire again');
for (const file of firstFiles) {
  const name = new URL(file.url).pathname.slice(1) || 'index.html';
  const onDisk = path.join(WEB_DIR, name);
  const gzip = fs.existsSync(onDisk) ? zlib.gzipSync(fs.readFileSync(onDisk), { level: 9 }).length : 0;
  const repeat = againFiles.find((other) => other.url === file.url);
  const againWire = repeat ? repeat.wire : 0;
  total.wire += file.wire;
  total.body += file.body;
  total.gzip += gzip;
  total.againWire += againWire;
  const encoding = file.encoding ? ` (${file.encoding})` : '';
  console.log(`${name} | ${file.status} | ${file.wire}${encoding} | ${file.body} | ${gzip} | ` +
              `${againWire}${repeat && repeat.cached ? ' (cache)' : ''}`);
}
console.log(`all | | ${total.wire} | ${total.body} | ${total.gzip} | ${total.againWire}`);
