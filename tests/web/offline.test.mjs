// The web build as an app: after one visit it loads and plays with the server
// gone, a new build published on the server is taken at the next visit and
// never by a page already playing, Chromium can install it in a window of its
// own, and away from a secure context it plays online all the same. These
// are judged in Chromium; in every browser, the web zip holds the page's
// files as the build made them.
//
// Run: cd tests/web && npm ci && node --test offline.test.mjs

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { BROWSER_NAME, ROOT, WEB_DIR, facts, move, playing, startServer } from './harness.mjs';

const WORKER = 'service-worker.js';
const WORKER_TEMPLATE = path.join(ROOT, 'dist', 'web', 'service-worker.js.in');
const WORKER_SCRIPT = path.join(ROOT, 'dist', 'web', 'ServiceWorker.cmake');

// The files the worker keeps: those at the top of the page's folder but itself.
const PAGE_FILES = fs.readdirSync(WEB_DIR, { withFileTypes: true })
  .filter((entry) => entry.isFile() && entry.name !== WORKER).map((entry) => entry.name).sort();

function workerVersion(folder) {
  return fs.readFileSync(path.join(folder, WORKER), 'utf8').match(/^const VERSION = '(\w+)';$/m)[1];
}

// Writes the folder's worker again as the build writes it, from the files
// the built worker names.
function writeWorker(folder) {
  const built = fs.readFileSync(path.join(folder, WORKER), 'utf8');
  const files = JSON.parse(built.match(/^const FILES = (\[.*\]);$/m)[1]);
  execFileSync('cmake', [`-DTEMPLATE=${WORKER_TEMPLATE}`, `-DOUTPUT=${path.join(folder, WORKER)}`,
                         '-P', WORKER_SCRIPT, ...files.map((file) => path.join(folder, file))]);
}

// The browser's caches of the page's origin: each name with the files in it.
function caches(player) {
  return player.page.evaluate(async () => {
    const found = {};
    for (const name of await self.caches.keys()) {
      const cache = await self.caches.open(name);
      found[name] = (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort();
    }
    return found;
  });
}

// Waits until the page's worker is active: the files are kept.
async function workerActive(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
}

// Starts a game and sees the yellow square step up: the program runs.
async function playsAGame(player, when) {
  const road = await player.startGame(0);
  await stepsUp(player, road, when);
  return road;
}

async function stepsUp(player, road, when) {
  const corner = player.playerCorner(await player.shot(), road);
  assert.ok(corner, `no yellow square ${when}`);
  assert.deepEqual(await move(player, road, 'ArrowUp', corner), [corner[0], corner[1] - facts.STEP],
                   `the square after Up ${when}`);
}

const portOf = (url) => Number(new URL(url).port);

// The worker's cache, the app's installability and the network switched off
// are read through Chromium's DevTools protocol, which Firefox over WebDriver
// BiDi does not speak.
const CHROMIUM_ONLY = BROWSER_NAME !== 'chromium' &&
  'the offline app is judged through Chromium\'s DevTools protocol';

test('after one visit the game loads and plays with the server gone', { skip: CHROMIUM_ONLY }, async (t) => {
  await playing(t, async (start, server) => {
    const player = await start();
    const origin = new URL(server.url).origin;
    const loaded = new Set();
    player.page.on('request', (request) => {
      const url = new URL(request.url());
      if (url.origin === origin) loaded.add(url.pathname.slice(1) || 'index.html');
    });
    await player.open();
    await workerActive(player.page);
    const kept = await caches(player);
    assert.equal(Object.keys(kept).length, 1, `one cache of the game: ${Object.keys(kept)}`);
    const [files] = Object.values(kept);
    assert.deepEqual(files, PAGE_FILES, 'the worker keeps every file of the page\'s folder');
    for (const file of loaded) {
      if (file !== WORKER) assert.ok(files.includes(file), `${file} is loaded but not kept`);
    }

    // No server at all, and the browser offline: whatever loads comes from the worker.
    await server.stop();
    await assert.rejects(fetch(server.url), 'the server still answers');
    const devtools = await player.page.createCDPSession();
    await devtools.send('Network.enable');
    await devtools.send('Network.emulateNetworkConditions',
                        { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const served = [];
    player.page.on('response', (response) => {
      if (new URL(response.url()).origin === origin) served.push(response);
    });
    await player.reload();
    assert.ok(served.length >= 4, `the page loaded only ${served.map((r) => r.url())}`);
    for (const response of served) {
      assert.ok(response.fromServiceWorker(), `${response.url()} did not come from the worker`);
    }
    await playsAGame(player, 'with no network');
  });
});

test('a new build is taken at the next visit, never by a page already playing', { skip: CHROMIUM_ONLY }, async (t) => {
  // The new build: the page's folder with a new title, and its worker
  // written again from the files as the build writes it.
  const published = fs.mkdtempSync(path.join(os.tmpdir(), 'krelvina-published-'));
  t.after(() => fs.rmSync(published, { recursive: true, force: true }));
  fs.cpSync(WEB_DIR, published, { recursive: true,
                                          filter: (file) => path.relative(WEB_DIR, file) !== 'package' });
  writeWorker(published);
  assert.equal(fs.readFileSync(path.join(published, WORKER), 'utf8'),
               fs.readFileSync(path.join(WEB_DIR, WORKER), 'utf8'),
               'the built worker is not the one its files make');
  const page = path.join(published, 'index.html');
  const newTitle = 'Krelvina (nové vydanie)';
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<title>Krelvina</title>',
                                                               `<title>${newTitle}</title>`));
  writeWorker(published);
  assert.notEqual(workerVersion(published), workerVersion(WEB_DIR), 'a changed page, the same version');

  await playing(t, async (start, server) => {
    const player = await start();
    await player.open();
    await workerActive(player.page);
    await player.reload();
    const road = await playsAGame(player, 'in the first build');
    const [before] = Object.keys(await caches(player));

    await server.stop();
    const next = await startServer(published, 'index.html', portOf(server.url));
    t.after(() => next.stop());
    // Another visit while the game plays: it finds the new build, which waits.
    const second = await player.browser.newPage();
    await second.goto(player.url, { waitUntil: 'load' });
    // The second page's program starts once it has looked for a new build.
    await second.waitForFunction(() => document.getElementById('message').hidden, { timeout: 60000 });
    assert.ok(await second.evaluate(async () => Boolean(
      (await navigator.serviceWorker.getRegistration()).waiting)), 'the new build is not waiting');
    assert.equal(await second.title(), 'Krelvina', 'the second page took the new build while a game runs');
    assert.ok(Object.keys(await caches(player)).includes(before), 'the playing page\'s files were removed');
    assert.equal(await player.page.title(), 'Krelvina');
    // A page behind another draws nothing.
    await player.page.bringToFront();
    await stepsUp(player, road, 'in the game the new build found running');
    await second.close();
    await player.page.bringToFront();

    // The page loads again from the new build before its program starts; a
    // screenshot asked for meanwhile may never come, so the menu is looked
    // for once it has.
    await player.page.reload({ waitUntil: 'load' });
    await player.page.waitForFunction((title) => document.title === title &&
                                                 document.readyState === 'complete',
                                      { timeout: 60000 }, newTitle)
      .catch(() => { throw new Error('the next visit did not take the new build'); });
    await player.waitForMenu();
    const after = Object.keys(await caches(player));
    assert.equal(after.length, 1, `the old build's cache is left: ${after}`);
    assert.ok(after[0].endsWith(workerVersion(published)), `${after[0]} is not the new build's`);
    await playsAGame(player, 'in the new build');
  });
});

test('Chromium can install the game as an app in its own window', { skip: CHROMIUM_ONLY }, async (t) => {
  await playing(t, async (start) => {
    const player = await start();
    await player.open();
    await workerActive(player.page);
    const devtools = await player.page.createCDPSession();
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await devtools.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const data = JSON.parse(manifest.data);
    assert.equal(data.name, 'Krelvina');
    assert.equal(data.lang, 'sk');
    assert.equal(data.display, 'standalone');
    // Relative to the manifest, so any folder of any server is the app's.
    const folder = new URL('.', manifest.url).href;
    assert.equal(new URL(data.start_url, manifest.url).href, folder);
    assert.equal(new URL(data.scope, manifest.url).href, folder);
  });
});

test('on plain http away from this machine the game plays online, without a worker', { skip: CHROMIUM_ONLY }, async (t) => {
  await playing(t, async (start, server) => {
    // A name other than localhost is no secure context over http.
    const host = 'krelvina.example';
    const player = await start({ args: [`--host-resolver-rules=MAP ${host} 127.0.0.1`] });
    player.url = server.url.replace('127.0.0.1', host);
    await player.open();
    assert.deepEqual(await player.page.evaluate(() => [isSecureContext, 'serviceWorker' in navigator]),
                     [false, false]);
    await playsAGame(player, 'over plain http');
    const errors = player.log.filter((line) => /error/i.test(line));
    assert.deepEqual(errors, [], 'the page reported errors');
  });
});

test('the web zip holds the worker and the manifest of the build', () => {
  const zip = path.join(WEB_DIR, 'package', 'krelvina-1.0.0-web.zip');
  // Each file in the zip by its path below the zip's folder, with its digest.
  const inZip = JSON.parse(execFileSync('python3', ['-c', `
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(json.dumps({n.split('/', 1)[1]: hashlib.sha256(z.read(n)).hexdigest()
                      for n in z.namelist() if not n.endswith('/')}))
`, zip], { encoding: 'utf8' }));
  for (const file of [WORKER, ...PAGE_FILES]) {
    assert.ok(file in inZip, `the zip lacks ${file}`);
    const digest = crypto.createHash('sha256').update(fs.readFileSync(path.join(WEB_DIR, file)))
                         .digest('hex');
    assert.equal(inZip[file], digest, `${file} in the zip is not the build's`);
  }
});
