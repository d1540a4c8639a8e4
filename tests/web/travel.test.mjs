// A saved game carried between the page and the Linux program through the
// page's two buttons: the Linux program's save taken in and resumed in the
// browser, the browser's save downloaded and resumed by the Linux program,
// broken files refused in the program's words, and no download without a
// saved game. The Linux program runs on a private X display
// (linux_game.py).
//
// Run: cd tests/web && npm ci && node --test travel.test.mjs
// KRELVINA_LINUX_PROGRAM names the Linux program (default: scripts/web's
// host build, build/web-host/ui/krelvina).

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { BROWSER_NAME, ROOT, facts, playing } from './harness.mjs';

const MINUTES = 60 * 1000;
const { STEP } = facts;
const LINUX_PROGRAM = path.resolve(ROOT, process.env.KRELVINA_LINUX_PROGRAM ||
                                         'build/web-host/ui/krelvina');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A game folder for the Linux program: the data files, nothing saved.
function gameFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'krelvina-travel-'));
  for (const name of ['draha.bmp', 'semafor.bmp', 'pravidla.txt']) {
    fs.copyFileSync(path.join(ROOT, 'data', name), path.join(folder, name));
  }
  return folder;
}

// The Linux program saving or resuming in the folder; answers the square's
// corner in its game window's image.
function linuxGame(mode, folder) {
  assert.ok(fs.existsSync(LINUX_PROGRAM),
            `no Linux program at ${LINUX_PROGRAM}: build it with scripts/web --test`);
  const answer = execFileSync('python3', [path.join(ROOT, 'tests', 'web', 'linux_game.py'), mode,
                                          LINUX_PROGRAM, folder],
                              { encoding: 'utf8', timeout: 2 * MINUTES });
  return JSON.parse(answer).corner;
}

// The page's line beside its buttons, once it says what the pattern
// matches, or the very words given.
async function saysBeside(player, expected, what) {
  const says = (text) => (expected instanceof RegExp ? expected.test(text) : text === expected);
  const shown = () => player.page.$eval('#save-status', (line) => line.textContent);
  const deadline = Date.now() + 30000;
  for (;;) {
    const text = await shown();
    if (says(text)) return text;
    if (Date.now() > deadline) throw new Error(`${what}: the page says "${text}", not ${expected}`);
    await sleep(100);
  }
}

// Takes the file in through the page's button and its file chooser.
async function takeIn(player, file) {
  const [chooser] = await Promise.all([player.page.waitForFileChooser(),
                                       player.page.click('#take-in-save')]);
  await chooser.accept([file]);
}

// Where a download lands is set through Chromium's DevTools protocol, which
// Firefox over WebDriver BiDi does not speak: the downloads are judged in
// Chromium.
const DOWNLOADS = BROWSER_NAME === 'chromium' ? {} :
  { skip: 'downloads are steered through Chromium\'s DevTools protocol' };

// Downloads go to a fresh folder; answers it.
async function downloadsTo(player) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'krelvina-downloads-'));
  const devtools = await player.page.createCDPSession();
  await devtools.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  return folder;
}

// The file the browser downloaded into the folder, whole.
async function downloaded(player, folder) {
  const file = path.join(folder, facts.SAVE_FILE);
  await player.until('the saved game downloaded', () => fs.existsSync(file) &&
                     !fs.readdirSync(folder).some((name) => name.endsWith('.crdownload')));
  return fs.readFileSync(file);
}

// The program's error report, found by its red icon among the windows in
// front other than the menu (whose red title would pass for one); closed
// with Enter.
async function closeErrorReport(player, what) {
  const { menu } = player;
  const isMenu = (w) => w.client.x === menu.x && w.client.y === menu.y;
  const isReport = (shot) => player.activeWindows(shot).find(
    (w) => !isMenu(w) && player.showsErrorIcon(shot, w));
  await player.until(`an error report ${what}`, isReport);
  await player.press('Enter');
  await player.until(`the error report ${what} closing at Enter`, (shot) => !isReport(shot));
}

test('a save made by the Linux program is taken in by the page and resumed by Hraj ulozenu hru where it was',
  { timeout: 5 * MINUTES }, (t) => playing(t, async (start) => {
    const folder = gameFolder();
    try {
      const corner = linuxGame('save', folder);
      const file = path.join(folder, facts.SAVE_FILE);
      const player = await start();
      await player.open();
      await takeIn(player, file);
      await saysBeside(player, /je prevzatý ako uložená hra/, 'after the Linux save was taken in');
      const kept = await player.savedGame();
      assert.ok(kept, 'nothing was kept in the browser\'s storage');
      assert.deepEqual(kept.bytes, fs.readFileSync(file), 'the kept bytes are not the file\'s');

      await player.click(player.menu, facts.RESUME_BUTTON);
      const road = await player.until('the game window after Hraj ulozenu hru',
                                      (shot) => player.findRoad(shot));
      assert.deepEqual(player.playerCorner(await player.shot(), road), corner,
                       'the square is not where the Linux program saved it');
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

test('a browser save is downloaded through the page and resumed by the Linux program where it was',
  { ...DOWNLOADS, timeout: 5 * MINUTES }, (t) => playing(t, async (start) => {
    const folder = gameFolder();
    const player = await start();
    const downloads = await downloadsTo(player);
    try {
      await player.open();
      const road = await player.startGame(0);
      const from = player.playerCorner(await player.shot(), road);
      assert.ok(from, 'no yellow square in the game window');
      await player.press('ArrowUp', 4);
      await player.press('ArrowLeft', 3);
      const corner = [from[0] - 3 * STEP, from[1] - 4 * STEP];
      await player.until(`the square at ${corner}`, (shot) => {
        const now = player.playerCorner(shot, road);
        return now && now[0] === corner[0] && now[1] === corner[1];
      });
      await player.press('s');
      const kept = await player.until('the saved game in the browser\'s storage',
                                      () => player.savedGame());

      await player.page.click('#download-save');
      const bytes = await downloaded(player, downloads);
      assert.deepEqual(bytes, kept.bytes, 'the downloaded bytes are not the ones kept');
      await saysBeside(player, /sťahuje/, 'after the download');

      fs.writeFileSync(path.join(folder, facts.SAVE_FILE), bytes);
      assert.deepEqual(linuxGame('resume', folder), corner,
                       'the Linux program resumed the square elsewhere');
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  }));

// An empty game at Ľahká with the square where a new game puts it, then the
// change made to it.
function savedGame(change = () => {}) {
  const bytes = Buffer.alloc(facts.HEADER_SIZE + 3 * 4);
  bytes.writeInt32LE(0, 0);
  bytes.writeDoubleLE(facts.PLAYER_START[0], 4);
  bytes.writeDoubleLE(facts.PLAYER_START[1], 12);
  change(bytes);
  return bytes;
}

// What the reader refuses, and why, in the words of a refused N.
const BROKEN = [
  ['empty', Buffer.alloc(0), 'súbor sa končí po 0 bajtoch, uprostred obťažnosti'],
  ['cut short in the player\'s x', savedGame().subarray(0, 10),
   'súbor sa končí po 10 bajtoch, uprostred polohy x hráča'],
  ['cut short in a lane', savedGame().subarray(0, 26),
   'súbor sa končí po 26 bajtoch, uprostred počtu áut v 2. pruhu zhora'],
  ['difficulty 3', savedGame((b) => b.writeInt32LE(3, 0)), 'obťažnosť je 3, povolené je -1 až 2'],
  ['the player beyond the road', savedGame((b) => b.writeDoubleLE(501, 4)),
   'poloha hráča je (501, 600), povolené je x od 0 do 500 a y od 0 do 600'],
];

test('a broken file is refused in the words of a refused N, and the kept save stays as it was',
  { timeout: 10 * MINUTES }, (t) => playing(t, async (start) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'krelvina-broken-'));
    try {
      const player = await start();
      await player.open();
      await player.startGame(1);
      await player.press('s');
      const kept = await player.until('the saved game in the browser\'s storage',
                                      () => player.savedGame());
      for (const [name, bytes, reason] of BROKEN) {
        const file = path.join(folder, `${name}.dat`);
        fs.writeFileSync(file, bytes);
        await takeIn(player, file);
        const words = `Uložená hra zo súboru „${facts.SAVE_FILE}“ sa nedá načítať: ${reason}. ` +
                      'Hra zostala, ako bola.';
        await saysBeside(player, words, `the file ${name} taken in`);
        await closeErrorReport(player, `for the file ${name}`);
        assert.deepEqual(await player.savedGame(), kept, `the file ${name} changed the kept save`);
      }
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

test('a good file the browser\'s storage refuses is reported as a refused S, and nothing is kept',
  { timeout: 5 * MINUTES }, (t) => playing(t, async (start) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'krelvina-refused-'));
    try {
      const player = await start();
      await player.open();
      await player.fillStorage();
      const file = path.join(folder, facts.SAVE_FILE);
      fs.writeFileSync(file, savedGame());
      await takeIn(player, file);
      await saysBeside(player, new RegExp(`^Hru sa nedá uložiť do súboru „${facts.SAVE_FILE}“: ` +
                                          '.+\\. Predtým uložená hra zostala, ako bola\\.$'),
                       'a good file taken in with the storage full');
      await closeErrorReport(player, 'for the storage full');
      assert.equal(await player.savedGame(), null, 'a game was kept in spite of the full storage');
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }));

test('with no saved game the download says so and nothing downloads',
  { ...DOWNLOADS, timeout: 5 * MINUTES }, (t) => playing(t, async (start) => {
    const player = await start();
    const downloads = await downloadsTo(player);
    try {
      await player.open();
      await player.page.click('#download-save');
      await saysBeside(player, /nie je uložená žiadna hra/, 'a download with nothing saved');
      await sleep(2000);
      assert.deepEqual(fs.readdirSync(downloads), [], 'something was downloaded');
    } finally {
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  }));
