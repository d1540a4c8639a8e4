// For the same random numbers the browser's game frames are the desktop's,
// pixel for pixel: whole games played by the browser build in the headless
// browser the run names (harness.mjs), frame by frame against the same games
// played by the desktop program (their hashes; a frame that differs is
// named).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';

import { ROOT, launchBrowser, skippedForWebGL, startServer } from './harness.mjs';

const FRAMES_DIR = path.resolve(ROOT, process.env.KRELVINA_WEB_FRAMES_DIR || 'build/web-build/tests/web');
const DESKTOP_FRAMES = path.resolve(ROOT, process.env.KRELVINA_DESKTOP_FRAMES ||
                                    'build/web-host/tests/frame_hashes');

// The desktop's frame match plays these.
const RUNS = [
  { name: 'Easy', difficulty: 0, seed: 7, ticks: 2000 },
  { name: 'Medium', difficulty: 1, seed: 11, ticks: 2000 },
  { name: 'Hard', difficulty: 2, seed: 13, ticks: 2000 },
];

test('the browser draws every frame of whole games as the desktop does', async (t) => {
  const server = await startServer(FRAMES_DIR, 'frames.html');
  t.after(() => server.stop());
  let browser;
  try {
    ({ browser } = await launchBrowser());
  } catch (error) {
    if (skippedForWebGL(t, error)) return;
    throw error;
  }
  t.after(() => browser.close());
  for (const run of RUNS) {
    await t.test(run.name, async () => {
      const args = [run.difficulty, run.seed, run.ticks].map(String);
      const desktop = execFileSync(DESKTOP_FRAMES, args, {
        encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
      }).trim().split('\n');
      const page = await browser.newPage();
      await page.goto(`${server.url}frames.html?run=${args.join(',')}`);
      await page.waitForFunction(() => window.frames && window.frames.code !== undefined,
                                 { timeout: 300000, polling: 500 });
      const browserFrames = await page.evaluate(() => window.frames);
      await page.close();
      assert.equal(browserFrames.code, 0);
      const first = desktop.findIndex((hash, frame) => browserFrames.lines[frame] !== hash);
      assert.equal(first, -1, `frame ${first} of ${desktop.length} differs`);
      assert.equal(browserFrames.lines.length, desktop.length);
      assert.ok(desktop.length > run.ticks, 'a frame after every tick');
    });
  }
});
