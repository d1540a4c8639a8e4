// What a running game costs in the browser, next to the floor: the CPU time
// of all of headless Chromium's processes while a game at "Ťažká" runs, and
// while the floor page runs (bench/RepaintFloor.cpp built for the browser:
// a window of the game's size whose image control changes two car-sized
// areas every 20 ms and shows them the way the game window does).
//
//   node bench/web_cpu.mjs [rounds] [seconds]
//
// rounds (default 3) pairs, the game then the floor, each in a browser of
// its own; seconds (default 30) measured after 5 s of warming up. The game
// is build/web (KRELVINA_WEB_DIR names another), the floor
// build/web-bench/bench/floor.html (bench/web_build.sh builds it;
// KRELVINA_FLOOR_DIR names another folder). Prints the
// share of one core each run used, in per cent, and the game ÷ the floor.
// Needs tests/web's packages (npm ci there).

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { Player, ROOT, startServer } from '../tests/web/harness.mjs';

const rounds = Number(process.argv[2] || 3);
const seconds = Number(process.argv[3] || 30);
const WARM_UP_MS = 5000;
const FLOOR_DIR = path.resolve(ROOT, process.env.KRELVINA_FLOOR_DIR || 'build/web-bench/bench');
// The floor's image control, a clSilver area of the window's size.
const FLOOR_COLOUR = 0xc0c0c0;
const FLOOR_SIZE = [500, 600];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The processes below pid, itself included, from every process's parent.
function processTree(pid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue; // ended meanwhile
    }
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  const tree = [];
  const next = [pid];
  while (next.length) {
    const one = next.pop();
    tree.push(one);
    next.push(...(children.get(one) || []));
  }
  return tree;
}

// Nanoseconds each process has run on a CPU, every thread's, as
// bench/game_cpu.sh reads them.
function cpuTimes(pids) {
  const times = new Map();
  for (const pid of pids) {
    let sum = 0;
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        sum += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      }
    } catch {
      continue; // ended meanwhile
    }
    times.set(pid, sum);
  }
  return times;
}

// What kind of Chromium process it is: its --type (renderer, gpu-process,
// utility, …), or the browser's own.
function processType(pid) {
  try {
    const type = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/)
      .find((argument) => argument.startsWith('--type='));
    return type ? type.slice('--type='.length) : 'browser';
  } catch {
    return 'ended';
  }
}

// The share of one core, in per cent, that the browser's processes used
// over the measured seconds, all of them and by kind; a process started
// meanwhile counts whole.
async function measure(player) {
  await sleep(WARM_UP_MS);
  const browser = player.browser.process().pid;
  const before = cpuTimes(processTree(browser));
  await sleep(seconds * 1000);
  const after = cpuTimes(processTree(browser));
  const share = (ns) => (100 * ns) / 1e9 / seconds;
  const kinds = {};
  let ns = 0;
  for (const [pid, time] of after) {
    const used = time - (before.get(pid) || 0);
    const kind = processType(pid);
    kinds[kind] = (kinds[kind] || 0) + share(used);
    ns += used;
  }
  return { all: share(ns), kinds };
}

const kindsText = (kinds) => Object.entries(kinds).sort(([a], [b]) => a.localeCompare(b))
  .map(([kind, value]) => `${kind} ${value.toFixed(2)}`).join(', ');

async function runGame(url, profile) {
  const player = await new Player(profile).launch(url);
  try {
    await player.open();
    await player.startGame(2);
    return await measure(player);
  } finally {
    await player.close();
  }
}

async function runFloor(url, profile) {
  const player = await new Player(profile).launch(url);
  try {
    await player.page.goto(url, { waitUntil: 'load' });
    await player.until('the floor window', (shot) => {
      const box = shot.bounds(FLOOR_COLOUR);
      return box && box.width === FLOOR_SIZE[0] && box.height === FLOOR_SIZE[1];
    }, 60);
    return await measure(player);
  } finally {
    await player.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const game = await startServer();
const floor = await startServer(FLOOR_DIR, 'floor.html');
const profiles = fs.mkdtempSync(path.join(os.tmpdir(), 'krelvina-web-cpu-'));
const results = [];
try {
  for (let round = 1; round <= rounds; round++) {
    const load = os.loadavg()[0].toFixed(2);
    const gameShare = await runGame(game.url, fs.mkdtempSync(path.join(profiles, 'game-')));
    const floorShare = await runFloor(`${floor.url}floor.html`,
                                      fs.mkdtempSync(path.join(profiles, 'floor-')));
    results.push({ gameShare: gameShare.all, floorShare: floorShare.all });
    console.log(`round ${round} (load ${load}): game ${gameShare.all.toFixed(2)} %, floor ` +
                `${floorShare.all.toFixed(2)} %, game ÷ floor ` +
                `${(gameShare.all / floorShare.all).toFixed(2)}`);
    console.log(`  the game by process: ${kindsText(gameShare.kinds)}`);
    console.log(`  the floor by process: ${kindsText(floorShare.kinds)}`);
  }
} finally {
  game.stop();
  floor.stop();
  fs.rmSync(profiles, { recursive: true, force: true });
}
const games = results.map((r) => r.gameShare);
const floors = results.map((r) => r.floorShare);
console.log(`median: game ${median(games).toFixed(2)} %, floor ${median(floors).toFixed(2)} %, ` +
            `game ÷ floor ${(median(games) / median(floors)).toFixed(2)} ` +
            `(${median(results.map((r) => r.gameShare / r.floorShare)).toFixed(2)} round by round)`);
