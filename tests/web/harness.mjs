// What the browser tests share: the page served from the web build, a
// headless browser (Chromium driven through the DevTools protocol or Firefox
// through WebDriver BiDi), and a player who presses real keys, clicks real
// mouse buttons and reads the screen's pixels. The page exposes nothing for
// the tests; everything is judged from screenshots, the page's own elements
// and the browser's storage.

import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';

import { virtualDisplay } from './display.mjs';
import { decodePng, hex, readBmp } from './pictures.mjs';

export const ROOT = fileURLToPath(new URL('../../', import.meta.url));
export const WEB_DIR = path.resolve(ROOT, process.env.KRELVINA_WEB_DIR || 'build/web');
export const FAILURE_DIR = path.join(ROOT, 'build', 'web-test-failures');
const CHROMIUM = process.env.KRELVINA_CHROMIUM || '/usr/bin/chromium';

// The windows' places, the menu's controls, the lanes, the step and the
// saved-game format are the desktop tests' facts, read from the one file
// that states them.
export const facts = JSON.parse(execFileSync('python3', ['-c', `
import json, game_facts
print(json.dumps({k: v for k, v in vars(game_facts).items() if k.isupper()}))
`], { cwd: path.join(ROOT, 'tests', 'e2e'), encoding: 'utf8' }));

export const DIFFICULTY_NAMES = ['Ľahká', 'Stredná', 'Ťažká'];
export const ROAD = readBmp(path.join(ROOT, 'data', facts.ROAD_PICTURE));
export const MENU_COLOUR = 0x80ff80;
export const YELLOW = 0xffff00;
const VERGE = ROAD.at(0, 0);

// Where the program keeps its files in the browser: named once, in the
// script that keeps them.
const storageScript = fs.readFileSync(path.join(ROOT, 'toolkit', 'system', 'BrowserStorage.js'),
                                      'utf8');
export const STORAGE = {
  database: storageScript.match(/database:\s*'([^']+)'/)[1],
  store: storageScript.match(/store:\s*'([^']+)'/)[1],
};

const CHROMIUM_FLAGS = [
  '--no-sandbox', // the tests run as root
  '--enable-unsafe-swiftshader', '--use-angle=swiftshader', // WebGL without a GPU
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic',
];

// Firefox's store for a site, made small enough (a fifth of this, in KiB)
// for a test to fill it.
const FIREFOX_STORAGE_KIB = 50 * 1024;

// The browsers the tests play in, by the name KRELVINA_BROWSER gives: each
// with how it is started, how its screenshots are asked for, how its storage
// is made full, and whether a machine may leave it without WebGL (then its
// tests are skipped there, saying why; Chromium brings its own software
// renderer, so there a missing WebGL fails them).
const BROWSERS = {
  chromium: {
    title: 'Chromium',
    mayLackWebGL: false,
    launchOptions: async ({ width, height, args }) => ({
      executablePath: CHROMIUM,
      // Over pipes, the browser ends with this process, however it ends.
      pipe: true,
      args: [...CHROMIUM_FLAGS, `--window-size=${width},${height}`, ...args],
    }),
    screenshot: { optimizeForSpeed: true },
    // Makes every write to the storage fail, as a full disk does.
    fillStorage: async (page) => {
      const devtools = await page.createCDPSession();
      await devtools.send('Storage.overrideQuotaForOrigin',
                          { origin: new URL(page.url()).origin, quotaSize: 1 });
    },
  },
  firefox: {
    title: 'Firefox',
    // Its WebGL needs an X display and Mesa's GL (display.mjs).
    mayLackWebGL: true,
    launchOptions: async () => ({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: path.join(ROOT, 'tests', 'web', 'firefox.sh'),
      env: { ...process.env, DISPLAY: await virtualDisplay() },
      extraPrefsFirefox: { 'dom.quotaManager.temporaryStorage.fixedLimit': FIREFOX_STORAGE_KIB },
    }),
    screenshot: {},
    // No protocol call sets the quota: the store is filled as a disk is,
    // until not one more byte goes in. Firefox shuts a database out of
    // writes once one was refused, so it is opened anew after each.
    fillStorage: (page) => page.evaluate(async (database) => {
      const open = () => new Promise((resolve, reject) => {
        const request = indexedDB.open(database);
        request.onupgradeneeded = () => request.result.createObjectStore('bytes');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      const put = (db, bytes, key) => new Promise((resolve) => {
        const transaction = db.transaction('bytes', 'readwrite');
        transaction.objectStore('bytes').put(bytes, key);
        transaction.oncomplete = () => resolve(true);
        transaction.onabort = () => resolve(false);
      });
      // Random bytes, which nothing can compress.
      const random = (size) => {
        const bytes = new Uint8Array(size);
        for (let at = 0; at < size; at += 65536) crypto.getRandomValues(bytes.subarray(at, at + 65536));
        return bytes;
      };
      let key = 0;
      for (let size = 1 << 20; size >= 1; size >>= 1) {
        const db = await open();
        while (await put(db, random(size), key)) key++;
        db.close();
      }
    }, 'krelvina-tests-filler'),
  },
};

export const BROWSER_NAME = process.env.KRELVINA_BROWSER || 'chromium';
export const BROWSER = BROWSERS[BROWSER_NAME];
if (!BROWSER) {
  throw new Error(`KRELVINA_BROWSER=${BROWSER_NAME}: the tests play in ${Object.keys(BROWSERS).join(' or ')}`);
}

// Why the page cannot start in this browser: it gives no WebGL, which Qt's
// browser platform draws with.
export class NoWebGL extends Error {}

// Whether the error says the browser gives no WebGL on a machine that may
// leave it without: then the test is skipped, with the reason.
export function skippedForWebGL(t, error) {
  if (!(error instanceof NoWebGL && BROWSER.mayLackWebGL)) return false;
  t.skip(error.message);
  return true;
}

// Starts the chosen browser headless with a page of the given size; throws
// NoWebGL, saying what the browser said, where it cannot make a WebGL
// context.
// ARGS are Chromium's own switches, which only Chromium's tests give.
export async function launchBrowser({ width = 1280, height = 720, scale = 1, args = [],
                                      userDataDir } = {}) {
  const viewport = { width, height, deviceScaleFactor: scale };
  const browser = await puppeteer.launch({
    headless: true,
    userDataDir,
    defaultViewport: viewport,
    ...await BROWSER.launchOptions({ width, height, args }),
  });
  const page = (await browser.pages())[0] || await browser.newPage();
  await page.setViewport(viewport);
  const refused = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    let why = 'no reason given';
    canvas.addEventListener('webglcontextcreationerror', (event) => { why = event.statusMessage || why; });
    return canvas.getContext('webgl') ? null : why;
  });
  if (refused !== null) {
    await browser.close();
    throw new NoWebGL(`${BROWSER.title} gives no WebGL here: ${refused.replace(/\s+/g, ' ').trim()}`);
  }
  return { browser, page };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The build's page served by scripts/web_serve.py on the port, or a free one.
export async function startServer(folder = WEB_DIR, page = 'index.html', port = 0) {
  if (!fs.existsSync(path.join(folder, page))) {
    throw new Error(`${folder} holds no ${page}: build the page with scripts/web first`);
  }
  // The server ends with its input: with this process, however it ends.
  const server = spawn('python3', [path.join(ROOT, 'scripts', 'web_serve.py'), '--until-input-ends',
                                   '--port', String(port), folder],
                       { stdio: ['pipe', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.split('\n')[0].trim());
    });
    server.on('exit', (code) => reject(new Error(`web_serve.py ended with ${code}`)));
  });
  const ended = new Promise((resolve) => server.on('exit', resolve));
  // Stopped by the end of its input, it answers once the port is closed.
  return { url, stop: () => { server.stdin.end(); return ended; } };
}

// A rectangle of the screenshot, in device pixels, and how many device
// pixels one of the game's pixels takes there.
function rect(x, y, width, height, unit = 1) {
  return { x, y, width, height, unit };
}

function inside(r, x, y) {
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

// Qt's frame in the browser: a border around the client area, and the title
// bar inside the border's top, as tall as TITLE, with a border below it.
const BORDER = 4, TITLE = 18;

// The longest run of the colour in a row: its start and length.
function longestRun(shot, y, colour) {
  let best = { x: -1, length: 0 };
  for (let x = 0; x < shot.width; x++) {
    if (shot.at(x, y) !== colour) continue;
    let end = x;
    while (end + 1 < shot.width && shot.at(end + 1, y) === colour) end++;
    if (end + 1 - x > best.length) best = { x, length: end + 1 - x };
    x = end;
  }
  return best;
}

// One browser with one page of the game, played through real input.
export class Player {
  constructor(userDataDir) {
    this.userDataDir = userDataDir;
    this.log = [];
  }

  // Options: the page's size and device pixel ratio, and the browser's own
  // further arguments.
  async launch(url, options = {}) {
    const { width = 1280, height = 720, scale = 1, args = [] } = options;
    this.url = url;
    this.options = options;
    this.viewport = { width, height, deviceScaleFactor: scale };
    ({ browser: this.browser, page: this.page } =
      await launchBrowser({ width, height, scale, args, userDataDir: this.userDataDir }));
    this.page.on('console', (message) => this.log.push(`console.${message.type()}: ${message.text()}`));
    this.page.on('pageerror', (error) => this.log.push(`page error: ${error.message}`));
    return this;
  }

  // Loads the page and waits for the menu; answers the menu's client area.
  async open() {
    await this.page.goto(this.url, { waitUntil: 'load' });
    return this.waitForMenu();
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load' });
    return this.waitForMenu();
  }

  // Ends the browser and starts it again on the same profile: what the
  // browser's storage holds must survive this.
  async restart() {
    await this.browser.close();
    await this.launch(this.url, this.options);
    return this.open();
  }

  async close() {
    if (this.browser) await this.browser.close().catch(() => {});
    this.browser = null;
  }

  // Waits for the menu, and learns from its title bar the colour Qt gives
  // an active window's title and the lines of its frames (the menu may show
  // grey, inactive, before it is made active; a title bar elsewhere than
  // Qt's frame puts it leaves them unknown, and windows() says so).
  async waitForMenu() {
    this.menu = await this.until('the menu', (shot) => this.findMenu(shot), 120);
    await this.until('the menu in front', (shot) => {
      this.menu = this.findMenu(shot) || this.menu;
      return this.learnFrame(shot, this.menu);
    }, 20).catch(() => {});
    return this.menu;
  }

  learnFrame(shot, menu) {
    const band = menu.y - (TITLE + BORDER) * menu.unit;
    const colour = shot.at(menu.x + Math.floor(menu.width / 2), band);
    const channels = [colour >> 16, (colour >> 8) & 0xff, colour & 0xff];
    if (Math.max(...channels) - Math.min(...channels) < 40 ||
        longestRun(shot, band, colour).length !== menu.width) return false;
    this.activeTitle = colour;
    // Beside every title bar, the frame's lines as beside the menu's; and
    // the colour of the frame's bottom line.
    this.frameEdge = [];
    this.frameRight = [];
    for (let i = 0; i < BORDER * menu.unit; i++) {
      this.frameEdge.push(shot.at(menu.x - BORDER * menu.unit + i, band));
      this.frameRight.push(shot.at(menu.x + menu.width + i, band));
    }
    this.frameBottom = shot.at(menu.x - BORDER * menu.unit, menu.y + menu.height + BORDER * menu.unit - 1);
    return true;
  }

  async shot() {
    return decodePng(Buffer.from(await this.page.screenshot({ type: 'png', ...BROWSER.screenshot })));
  }

  // Looks at the screen until probe answers something, and answers that.
  async until(what, probe, seconds = 30) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const found = await probe(await this.shot());
      if (found) return found;
      if (Date.now() > deadline) throw new Error(`${what} did not show within ${seconds} s`);
      await sleep(100);
    }
  }

  // The band that marks the chosen row of the list the difficulty box's
  // arrow opens, in a column right of the names; false while no list shows.
  difficultyBand(shot) {
    const { menu } = this;
    const x = menu.x + (facts.DIFFICULTY_ARROW[0] - 14) * menu.unit;
    const blue = (c) => (c & 0xff) > (c >> 16) + 60 && (c & 0xff) > ((c >> 8) & 0xff) + 20;
    let top = menu.y + facts.DIFFICULTY_BOX[1] * menu.unit;
    while (top < menu.y + menu.height && !blue(shot.at(x, top))) top++;
    let bottom = top;
    while (bottom < menu.y + menu.height && blue(shot.at(x, bottom))) bottom++;
    return bottom - top >= 8 * menu.unit && { x, top, height: bottom - top };
  }

  // Opens the list of difficulties and waits for it: a key or a click meant
  // for the list before it shows would be lost.
  openDifficulties() {
    return this.click(this.menu, facts.DIFFICULTY_ARROW).then(() =>
      this.until('the list of difficulties under the box\'s arrow', (shot) => this.difficultyBand(shot)));
  }

  // The difficulty picked with the mouse in a list whose chosen row is the
  // first, as in a menu just opened: the rows are as tall as the band.
  async clickDifficulty(difficulty) {
    const band = await this.openDifficulties();
    await this.clickScreen([band.x, band.top + band.height * (difficulty + 0.5)]);
  }

  // The difficulty picked with the keys in its open list, whichever row was
  // chosen before, then ŠTART once the list has closed; answers the road of
  // the game window that opens.
  async startGame(difficulty) {
    await this.openDifficulties();
    await this.press('ArrowUp', 3);
    await this.press('ArrowDown', difficulty);
    await this.press('Enter');
    await this.until('the list of difficulties closing', (shot) => !this.difficultyBand(shot));
    await this.click(this.menu, facts.START_BUTTON);
    return this.until(`the game window after ŠTART at ${DIFFICULTY_NAMES[difficulty]}`,
                      (shot) => this.findRoad(shot));
  }

  async press(key, times = 1) {
    for (let i = 0; i < times; i++) await this.page.keyboard.press(key);
  }

  // Clicks at a point given in the game's pixels inside a window's client area.
  async click(area, [x, y]) {
    const scale = this.viewport.deviceScaleFactor;
    await this.page.mouse.click((area.x + x * area.unit) / scale, (area.y + y * area.unit) / scale);
  }

  // The menu: the window of the menu's colour, as large as the menu's
  // client area in some whole or fractional number of device pixels.
  findMenu(shot) {
    const box = shot.bounds(MENU_COLOUR);
    if (!box) return null;
    const [, , width, height] = facts.MENU_PLACE;
    const unit = box.width / width;
    if (Math.abs(box.height - height * unit) > 1) return null;
    return rect(box.x, box.y, box.width, box.height, unit);
  }

  // The road picture of the game window: found by its verges, the strips
  // of verge green two road pixels wide at both sides. Its unit is half the
  // verges' width, which a blurred or uneven picture makes fractional.
  findRoad(shot) {
    const tall = [];
    for (let x = 0; x < shot.width; x++) {
      let n = 0;
      for (let y = 0; y < shot.height; y++) if (shot.at(x, y) === VERGE) n++;
      tall.push(n >= ROAD.height / 2);
    }
    const runs = [];
    for (let x = 0; x < shot.width; x++) {
      if (tall[x] && !tall[x - 1]) runs.push({ x, width: 0 });
      if (tall[x]) runs[runs.length - 1].width++;
    }
    for (const left of runs) {
      const unit = left.width / 2;
      const right = runs.find((r) => Math.abs(r.x - left.x - (ROAD.width - 2) * unit) <= 1 &&
                                     Math.abs(r.width - left.width) <= 1);
      if (!right) continue;
      let top = 0, bottom = shot.height - 1;
      while (top < shot.height && shot.at(left.x, top) !== VERGE) top++;
      while (bottom > top && shot.at(left.x, bottom) !== VERGE) bottom--;
      if (Math.abs(bottom - top + 1 - ROAD.height * unit) <= 2) {
        return rect(left.x, top, ROAD.width * unit, ROAD.height * unit, unit);
      }
    }
    return null;
  }

  // The windows on the page, top to bottom, found by their title bars: a
  // band of one colour inside a frame whose lines, left of it and above it,
  // are those left of the menu's title. Qt draws the title of the window in front, and of those it
  // belongs to (a box's window stays so under the box), in the colour the
  // menu's title had when the page started (active), the others grey. Each
  // with its client area, its frame, its title bar and the middle of its
  // close button, in device pixels, and whether its frame shows whole. Qt's frame is a border of BORDER pixels
  // around the client area, with the title bar inside its top part.
  windows(shot) {
    assert.ok(this.frameEdge, 'the menu had no title bar where Qt\'s frame puts it, in the ' +
              'colour of an active window, so the windows cannot be told by their frames');
    // Qt scales its frames with the windows they hold.
    const u = this.menu.unit;
    const edge = this.frameEdge;
    const found = [];
    for (let y = 0; y + 1 < shot.height; y++) {
      for (let x = edge.length; x < shot.width; x++) {
        const colour = shot.at(x, y);
        let end = x;
        while (end + 1 < shot.width && shot.at(end + 1, y) === colour) end++;
        const run = { x, length: end + 1 - x };
        x = end;
        if (run.length < 40 * u || !edge.every((c, i) => shot.at(run.x - edge.length + i, y) === c)) continue;
        // Above the band, the frame's top: its lines as its left side's.
        const top = y - edge.length;
        if (![run.x, run.x + (run.length >> 1), end].every(
          (column) => shot.at(column, top) === edge[0] && shot.at(column, top + 1) === edge[1])) continue;
        // The band's first rows are clear of the icon, the title and the
        // buttons: the run there is the whole width of the title bar.
        let next = run.x;
        while (next <= end && shot.at(next, y + 1) === colour) next++;
        if (next !== end + 1 || shot.at(end + 1, y + 1) === colour) continue;
        if (found.some((w) => w.title.x === run.x && y < w.title.y + w.title.height)) continue;
        found.push(this.windowAt(shot, run, y, colour));
      }
    }
    return found;
  }

  // The window whose title bar's first row is the run at row y.
  windowAt(shot, run, y, colour) {
    const u = this.menu.unit;
    const client = rect(run.x, y + (TITLE + BORDER) * u, run.length, 0, u);
    // The frame's outer left line runs down to the row above its bottom
    // line, one device pixel thick.
    const left = client.x - BORDER * u;
    const line = shot.at(left, y);
    let bottom = y;
    while (bottom + 1 < shot.height && shot.at(left, bottom + 1) === line) bottom++;
    client.height = bottom + 2 - BORDER * u - client.y;
    // The close button, rightmost: what is not the title bar's colour at
    // its right end, short of the maximize button beside it.
    let closeLeft = Infinity, closeRight = -1, closeTop = Infinity, closeBottom = -1;
    for (let row = y; row < y + TITLE * u; row++) {
      for (let x = client.x + client.width - 17 * u; x < client.x + client.width; x++) {
        if (shot.at(x, row) === colour) continue;
        closeLeft = Math.min(closeLeft, x);
        closeRight = Math.max(closeRight, x);
        closeTop = Math.min(closeTop, row);
        closeBottom = Math.max(closeBottom, row);
      }
    }
    // Whole on the page: the frame's right side and its bottom line show.
    const whole = this.frameRight.every((c, i) => shot.at(client.x + client.width + i, y) === c) &&
                  shot.at(left, bottom + 1) === this.frameBottom;
    return {
      active: colour === this.activeTitle,
      whole,
      client,
      frame: rect(left, y - BORDER * u, client.width + 2 * BORDER * u,
                  client.height + (TITLE + 3 * BORDER) * u),
      title: rect(client.x, y, client.width, TITLE * u),
      close: closeRight < 0 ? null : [(closeLeft + closeRight) / 2, (closeTop + closeBottom) / 2],
    };
  }

  activeWindows(shot) {
    return this.windows(shot).filter((window) => window.active);
  }

  // The buttons along the bottom of a box, left to right: a point inside each.
  boxButtons(shot, box) {
    const { client } = box;
    const background = shot.at(client.x + 1, client.y + client.height - 2);
    // The rightmost button stands a few pixels in from the right edge: up
    // that column from the bottom, the first pixel not of the background is
    // on the buttons' bottom edge, which runs along each button unbroken.
    const column = client.x + client.width - 15 * client.unit;
    let edge = client.y + client.height - 1;
    while (edge > client.y && shot.at(column, edge) === background) edge--;
    const buttons = [];
    for (let x = client.x; x < client.x + client.width; x++) {
      if (shot.at(x, edge) === background) continue;
      let end = x;
      while (end + 1 < client.x + client.width && shot.at(end + 1, edge) !== background) end++;
      if (end - x >= 20 * client.unit) buttons.push([(x + end) / 2, edge - 6 * client.unit]);
      x = end;
    }
    return buttons;
  }

  // Whether the box shows the red icon of an error.
  showsErrorIcon(shot, box) {
    let red = 0;
    const { client } = box;
    for (let y = client.y; y < client.y + client.height; y++) {
      for (let x = client.x; x < client.x + 60 * client.unit; x++) {
        const c = shot.at(x, y);
        if ((c >> 16) > 200 && ((c >> 8) & 0xff) < 80 && (c & 0xff) < 80) red++;
      }
    }
    return red >= 50;
  }

  // Clicks at a point of the screenshot (device pixels).
  async clickScreen([x, y]) {
    const scale = this.viewport.deviceScaleFactor;
    await this.page.mouse.click(x / scale, y / scale);
  }

  // The top-left corner of the yellow square in road pixels, or null.
  playerCorner(shot, road) {
    let left = Infinity, top = Infinity;
    for (let y = road.y; y < road.y + road.height; y++) {
      for (let x = road.x; x < road.x + road.width; x++) {
        if (shot.at(x, y) !== YELLOW) continue;
        left = Math.min(left, x);
        top = Math.min(top, y);
      }
    }
    return left === Infinity ? null : [(left - road.x) / road.unit, (top - road.y) / road.unit];
  }

  // The lanes in which anything differs from the road picture: where cars are.
  lanesWithCars(shot, road) {
    const lanes = new Set();
    for (let lane = 0; lane < facts.MOST_LANES; lane++) {
      const line = facts.LANE_PITCH * lane + facts.FIRST_WHEEL_LINE;
      let differing = 0;
      for (let y = line - 45; y < line + 9; y += 2) {
        for (let x = 0; x < ROAD.width; x += 2) {
          if (shot.at(road.x + x * road.unit, road.y + y * road.unit) !== ROAD.at(x, y)) differing++;
        }
      }
      if (differing > 20) lanes.add(lane);
    }
    return lanes;
  }

  // Makes every later write to the browser's storage fail, as a full disk
  // does.
  async fillStorage() {
    await BROWSER.fillStorage(this.page);
  }

  // The files the program keeps in the browser's storage, as {key: bytes}.
  async keptFiles() {
    return this.page.evaluate(async ({ database, store }) => {
      const names = (await indexedDB.databases()).map((db) => db.name);
      if (!names.includes(database)) return {};
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open(database);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      try {
        if (!db.objectStoreNames.contains(store)) return {};
        return await new Promise((resolve, reject) => {
          const found = {};
          const request = db.transaction(store).objectStore(store).openCursor();
          request.onsuccess = () => {
            const cursor = request.result;
            if (!cursor) return resolve(found);
            found[cursor.key] = Array.from(cursor.value);
            cursor.continue();
          };
          request.onerror = () => reject(request.error);
        });
      } finally {
        db.close();
      }
    }, STORAGE);
  }

  // The saved game's key and bytes in the browser's storage, or null.
  async savedGame() {
    const files = await this.keptFiles();
    const key = Object.keys(files).find((name) => name.endsWith(`/${facts.SAVE_FILE}`));
    return key ? { key, bytes: Buffer.from(files[key]) } : null;
  }

  // Puts bytes into the browser's storage under the key, as a broken disk
  // or another program would leave them.
  async keep(key, bytes) {
    await this.page.evaluate(async ({ database, store }, key, bytes) => {
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open(database);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      try {
        await new Promise((resolve, reject) => {
          const transaction = db.transaction(store, 'readwrite');
          transaction.objectStore(store).put(new Uint8Array(bytes), key);
          transaction.oncomplete = resolve;
          transaction.onerror = () => reject(transaction.error);
        });
      } finally {
        db.close();
      }
    }, STORAGE, key, Array.from(bytes));
  }

  // A picture of the page and what it logged, kept for a failed test.
  async record(file) {
    if (!this.browser) return;
    fs.mkdirSync(FAILURE_DIR, { recursive: true });
    // A page that hangs must not hang the report of its failure.
    await Promise.race([this.page.screenshot({ path: `${file}.png` }), sleep(20000)]).catch(() => {});
    fs.writeFileSync(`${file}.log`, this.log.join('\n') + '\n');
  }
}

function fileName(name) {
  return name.normalize('NFKD').replace(/[\u0300-\u036f]/g, '').replace(/[^A-Za-z0-9._-]+/g, '-')
             .replace(/^-|-$/g, '');
}

// Runs a test's body with a way to start players (browsers) on the served
// page; on a failure keeps each player's screen and log in FAILURE_DIR under
// the test's name; always closes the browsers and removes their profiles.
export async function playing(t, body) {
  const server = await startServer();
  const profiles = fs.mkdtempSync(path.join(os.tmpdir(), 'krelvina-web-'));
  const players = [];
  const start = async (options) => {
    const profile = fs.mkdtempSync(path.join(profiles, 'profile-'));
    const player = new Player(profile);
    players.push(player);
    return player.launch(server.url, options);
  };
  try {
    await body(start, server);
  } catch (error) {
    if (skippedForWebGL(t, error)) return;
    const base = path.join(FAILURE_DIR, fileName(t.name));
    for (const [n, player] of players.entries()) await player.record(n ? `${base}-${n + 1}` : base);
    const logs = players.flatMap((player) => player.log).slice(-30);
    if (logs.length) error.message += `\nThe page's last lines:\n${logs.join('\n')}`;
    throw error;
  } finally {
    for (const player of players) await player.close();
    server.stop();
    fs.rmSync(profiles, { recursive: true, force: true });
  }
}

// Presses the key and waits for the square to move; answers where it went.
export async function move(player, road, key, from) {
  await player.press(key);
  return player.until(`the square moving from ${from} after ${key}`, (shot) => {
    const corner = player.playerCorner(shot, road);
    return corner && (corner[0] !== from[0] || corner[1] !== from[1]) && corner;
  });
}

export { hex, inside };
