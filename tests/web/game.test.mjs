// The web build of the game played in a headless browser as a player plays
// it: real key presses and mouse clicks, judged by the screen's pixels, the
// page's elements and what the browser's storage holds. A failed test keeps
// a picture of the page and its log in build/web-test-failures/.
//
// Run: cd tests/web && npm ci && node --test game.test.mjs
// KRELVINA_BROWSER=firefox plays it in Firefox (default chromium).
// KRELVINA_WEB_DIR names another build of the page (default build/web).

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { DIFFICULTY_NAMES, ROAD, ROOT, facts, hex, inside, move, playing } from './harness.mjs';

const MINUTES = 60 * 1000;
const { STEP } = facts;
const LANES = (difficulty) => facts.LANES_BY_DIFFICULTY[difficulty];

function decodeSavedGame(bytes) {
  return { difficulty: bytes.readInt32LE(0), x: bytes.readDoubleLE(4), y: bytes.readDoubleLE(12) };
}

const same = (a, b) => a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;

// A window that opens over those given (by their client areas): drawn as
// active, and none of them.
function nextWindow(player, what, known, seconds = 30) {
  return player.until(what, (shot) => player.activeWindows(shot).find(
    (window) => !known.some((client) => same(window.client, client))), seconds);
}

// Waits until the window is gone from the page.
async function closes(player, what, window) {
  await player.until(what, (shot) => !player.windows(shot).some((w) => same(w.client, window.client)));
}

// The window whose client area's top-left part the road is.
function gameWindow(player, road) {
  return player.until('the game window\'s title bar', (shot) => player.windows(shot).find(
    (window) => window.client.x === road.x && window.client.y === road.y));
}

// The menu's window as it is now.
function menuWindow(player) {
  return player.until('the menu\'s title bar', (shot) => player.windows(shot).find(
    (window) => same(window.client, player.menu)));
}

function assertWhole(player, window, what) {
  const { deviceScaleFactor } = player.viewport;
  // The page's size in device pixels, as the screenshots are.
  const [width, height] = [player.viewport.width, player.viewport.height].map(
    (size) => Math.floor(size * deviceScaleFactor));
  const { frame } = window;
  assert.ok(window.whole, `the ${what}'s frame ${JSON.stringify(frame)} does not show whole`);
  assert.ok(frame.x >= 0 && frame.y >= 0 && frame.x + frame.width <= width &&
            frame.y + frame.height <= height,
            `the ${what}'s frame ${JSON.stringify(frame)} is not whole in the ${width}x${height} page`);
}

// Waits for the road to change: the cars drive, so the game runs.
async function carsDriveOn(player, road) {
  const first = (await player.shot()).region(road.x, road.y, road.width, road.height);
  await player.until('the cars driving on',
                     (shot) => shot.region(road.x, road.y, road.width, road.height) !== first);
}

// Up moves the square one step: the game window has the keyboard.
async function stepsUp(player, road, when) {
  const corner = player.playerCorner(await player.shot(), road);
  assert.ok(corner, `no yellow square in the game window ${when}`);
  const moved = await move(player, road, 'ArrowUp', corner).catch((error) => {
    error.message += ` (${when})`;
    throw error;
  });
  assert.deepEqual(moved, [corner[0], corner[1] - STEP], `Up ${when}`);
}

// The page's message after the program ended, as a player sees it: visible,
// over the page, in Slovak, with a button that starts the game again.
async function endedMessage(player) {
  await player.page.waitForFunction(() => {
    const text = document.getElementById('message-text');
    return text && text.checkVisibility() && /skonč/i.test(text.textContent);
  }, { timeout: 30000 }).catch(() => {
    throw new Error('the page did not say that the game has ended');
  });
  return player.page.evaluate(() => {
    const shown = (element) => {
      const box = element.getBoundingClientRect();
      return element.checkVisibility() && box.width > 0 && box.height > 0 && box.left >= 0 &&
             box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight;
    };
    const restart = document.getElementById('restart');
    const box = restart.getBoundingClientRect();
    return {
      lang: document.documentElement.lang,
      text: document.getElementById('message-text').textContent,
      textShown: shown(document.getElementById('message-text')),
      restartShown: shown(restart) && restart.textContent.trim().length > 0,
      restartHasKeyboard: document.activeElement === restart,
      restartShowsFocus: getComputedStyle(restart).outlineStyle !== 'none',
      pageFocused: document.hasFocus(),
      restartAt: [box.left + box.width / 2, box.top + box.height / 2],
    };
  });
}

// The different pictures the traffic light shows, up to three. Each stays
// for 300 ms and a look can take longer, so the looks go on until all three
// were seen.
async function lightPictures(player) {
  const [x, y, width, height] = facts.LIGHT;
  const seen = new Set();
  const { menu } = player;
  await player.until('three pictures of the traffic light', (shot) => {
    seen.add(shot.region(menu.x + x * menu.unit, menu.y + y * menu.unit, width * menu.unit,
                         height * menu.unit));
    return seen.size >= 3;
  }, 60).catch((error) => {
    error.message += ` (${seen.size} seen)`;
    throw error;
  });
}

// The rows of the rules window that hold dark text, grouped into lines.
function textLines(shot, client) {
  let lines = 0, run = 0;
  for (let y = client.y; y <= client.y + client.height; y++) {
    let dark = false;
    for (let x = client.x; x < client.x + client.width && !dark && y < client.y + client.height; x++) {
      const c = shot.at(x, y);
      dark = (c >> 16) < 100 && ((c >> 8) & 0xff) < 100 && (c & 0xff) < 100;
    }
    if (dark) {
      run++;
    } else {
      if (run >= 5 * client.unit) lines++;
      run = 0;
    }
  }
  return lines;
}

test('the page: its title and icon, the traffic light, a game begun and played with no click',
  { timeout: 5 * MINUTES }, (t) => playing(t, async (start) => {
    const player = await start();
    const menu = await player.open();
    assert.equal(await player.page.title(), 'Krelvina');
    const icons = await player.page.$$eval('link[rel~="icon"]', (links) => links.map((l) => l.href));
    assert.ok(icons.length > 0, 'the page names no icon');
    for (const icon of icons) {
      const answer = await fetch(icon);
      assert.equal(answer.status, 200, `the icon ${icon}`);
      assert.match(answer.headers.get('content-type'), /^image\//, `the icon ${icon}`);
    }

    await lightPictures(player);

    // The keyboard alone: Tab to the difficulty box, Down to Stredná, Tab to
    // ŠTART, Space; then the arrows.
    const [boxX, boxY] = facts.DIFFICULTY_BOX;
    const boxArea = (shot) => shot.region(menu.x + (boxX - 60) * menu.unit,
                                          menu.y + (boxY - 10) * menu.unit,
                                          120 * menu.unit, 20 * menu.unit);
    const before = boxArea(await player.shot());
    await player.press('Tab');
    await player.press('ArrowDown');
    await player.until('another difficulty after Tab and Down', (shot) => boxArea(shot) !== before);
    await player.press('Tab');
    await player.press(' ');
    const road = await player.until('the game window after Space on ŠTART',
                                    (shot) => player.findRoad(shot));
    const corner = player.playerCorner(await player.shot(), road);
    assert.ok(corner, 'no yellow square in the game window');
    assert.deepEqual(await move(player, road, 'ArrowUp', corner), [corner[0], corner[1] - STEP]);
  }));

test('each difficulty drives its cars in its lanes; the game window closes with its title bar',
  { timeout: 10 * MINUTES }, (t) => playing(t, async (start) => {
    const player = await start();
    await player.open();
    for (const difficulty of [2, 1, 0]) {
      const name = DIFFICULTY_NAMES[difficulty];
      const road = await player.startGame(difficulty);
      const seen = new Set();
      await player.until(`cars in each of the ${LANES(difficulty)} lanes of ${name}`, (shot) => {
        for (const lane of player.lanesWithCars(shot, road)) {
          assert.ok(lane < LANES(difficulty), `${name}: a car in lane ${lane}, beyond its lanes`);
          seen.add(lane);
        }
        return seen.size === LANES(difficulty);
      }, 90).catch((error) => {
        error.message += ` (cars seen in lanes ${[...seen].sort()})`;
        throw error;
      });
      const window = await gameWindow(player, road);
      await player.clickScreen(window.close);
      await closes(player, `the game window of ${name} closing at its close button`, window);
    }
  }));

test('arrows move the square a step and never scroll the page; S, a reload and a new browser keep the game',
  { timeout: 10 * MINUTES }, (t) => playing(t, async (start) => {
    const player = await start();
    await player.open();
    let road = await player.startGame(0);
    // Every arrow press is kept from the browser, which would scroll with it.
    await player.page.evaluate(() => {
      window.arrowsLeftToBrowser = 0;
      addEventListener('keydown', (event) => {
        if (event.key.startsWith('Arrow') && !event.defaultPrevented) window.arrowsLeftToBrowser++;
      });
    });
    let corner = player.playerCorner(await player.shot(), road);
    assert.ok(corner, 'no yellow square in the game window');
    const offset = [corner[0] - facts.PLAYER_START[0], corner[1] - facts.PLAYER_START[1]];
    const moves = [['ArrowUp', 0, -STEP], ['ArrowLeft', -STEP, 0], ['ArrowUp', 0, -STEP],
                   ['ArrowRight', STEP, 0], ['ArrowDown', 0, STEP], ['ArrowUp', 0, -STEP],
                   ['ArrowLeft', -STEP, 0]];
    for (const [key, dx, dy] of moves) {
      const moved = await move(player, road, key, corner);
      assert.deepEqual(moved, [corner[0] + dx, corner[1] + dy], `${key} from ${corner}`);
      corner = moved;
    }
    const page = await player.page.evaluate(() => ({
      scrolled: [scrollX, scrollY, document.scrollingElement.scrollLeft,
                 document.scrollingElement.scrollTop],
      arrowsLeftToBrowser: window.arrowsLeftToBrowser,
    }));
    assert.deepEqual(page, { scrolled: [0, 0, 0, 0], arrowsLeftToBrowser: 0 });

    await player.press('s');
    const saved = await player.until('the saved game in the browser\'s storage',
                                     () => player.savedGame());
    const game = decodeSavedGame(saved.bytes);
    assert.deepEqual([game.difficulty, game.x + offset[0], game.y + offset[1]], [0, ...corner],
                     'the saved game is not the one on the screen');

    for (const [what, reopen] of [['a reload', () => player.reload()],
                                  ['a new browser on the same profile', () => player.restart()]]) {
      await reopen();
      await player.click(player.menu, facts.RESUME_BUTTON);
      road = await player.until(`the game window after ${what} and Hraj ulozenu hru`,
                                (shot) => player.findRoad(shot));
      assert.deepEqual(player.playerCorner(await player.shot(), road), corner,
                       `after ${what}, Hraj ulozenu hru put the square elsewhere`);
    }
  }));

for (const [width, height] of [[1280, 720], [1366, 768]]) {
  test(`at ${width}x${height} every window stands whole in the page; the rules show; a car ends the game`,
    { timeout: 10 * MINUTES }, (t) => playing(t, async (start) => {
      const player = await start({ width, height });
      const menu = await player.open();
      assertWhole(player, await menuWindow(player), 'menu');

      await player.click(menu, facts.RULES_BUTTON);
      const rules = await nextWindow(player, 'the rules window', [menu]);
      assertWhole(player, rules, 'rules window');
      assert.deepEqual([rules.client.width, rules.client.height], facts.RULES_PLACE.slice(2, 4),
                       'the window after Pravidlá is not the rules window');
      const ruleLines = fs.readFileSync(path.join(ROOT, 'data', 'pravidla.txt'), 'utf8').trim()
                          .split('\n').length;
      const lines = textLines(await player.shot(), rules.client);
      assert.ok(lines >= ruleLines,
                `the rules window shows ${lines} lines of text; the rules have ${ruleLines}`);
      await player.clickScreen(rules.close);
      await closes(player, 'the rules window closing at its close button', rules);

      const road = await player.startGame(2);
      const game = await gameWindow(player, road);
      assertWhole(player, game, 'game window');

      await player.fillStorage();
      await player.press('s');
      const report = await nextWindow(player, 'an error report after S with the storage full',
                                      [game.client]);
      assertWhole(player, report, 'error report');
      await player.press('Enter');
      await closes(player, 'the report closing at Enter', report);

      // Up into the lowest lane's cars, and wait for one. Whether the keys
      // reach the game after a box with no click is judged where storage is
      // refused; here a click on the game window makes sure they do.
      await player.click(road, [ROAD.width / 2, ROAD.height / 2]);
      await player.press('ArrowUp', 10);
      const box = await nextWindow(player, 'the Koniec hry box after a car drove into the square',
                                   [game.client], 180);
      assertWhole(player, box, 'Koniec hry box');
      const shot = await player.shot();
      const centre = [box.frame.x + box.frame.width / 2, box.frame.y + box.frame.height / 2];
      assert.ok(inside(game.frame, ...centre), 'the Koniec hry box does not stand over the game window');
      assert.ok(!player.showsErrorIcon(shot, box), 'the box after a crash shows an error\'s icon');
      assert.equal(player.boxButtons(shot, box).length, 1, 'the Koniec hry box has not one button');
      await player.press('Enter');
      await closes(player, 'the Koniec hry box closing at Enter', box);
    }));
}

test('storage refused: S reports it in an error box and the game goes on',
  { timeout: 5 * MINUTES }, (t) => playing(t, async (start) => {
    const player = await start();
    await player.open();
    await player.fillStorage();
    const road = await player.startGame(1);
    const game = await gameWindow(player, road);
    await player.press('s');
    const report = await nextWindow(player, 'an error report after S with the storage full',
                                    [game.client]);
    const shot = await player.shot();
    assert.ok(inside(game.frame, report.frame.x + report.frame.width / 2,
                     report.frame.y + report.frame.height / 2),
              'the report does not stand over the game window');
    assert.ok(player.showsErrorIcon(shot, report), 'the report after S shows no error icon');
    assert.equal(player.boxButtons(shot, report).length, 2,
                 'the report has not two buttons (Pokračovať, Ukončiť program)');
    await player.press('Enter');
    await closes(player, 'the report closing at Enter', report);
    assert.equal(await player.savedGame(), null, 'a game was kept in spite of the full storage');
    await carsDriveOn(player, road);
    await stepsUp(player, road, 'after the report closed, with no click');
  }));

test('a broken saved game is refused by Hraj ulozenu hru and by N; the game goes on',
  { timeout: 5 * MINUTES }, (t) => playing(t, async (start) => {
    const player = await start();
    await player.open();
    await player.startGame(0);
    await player.press('s');
    const { key } = await player.until('the saved game in the browser\'s storage',
                                       () => player.savedGame());
    // Shorter than a saved game's first field.
    await player.keep(key, [1, 0, 0]);
    const menu = await player.reload();

    await player.click(menu, facts.RESUME_BUTTON);
    let report = await nextWindow(player, 'an error report for Hraj ulozenu hru', [menu]);
    assert.ok(player.showsErrorIcon(await player.shot(), report), 'the report shows no error icon');
    await player.press('Enter');
    await closes(player, 'the report closing at Enter', report);
    assert.equal(player.findRoad(await player.shot()), null, 'a game window opened for a broken game');

    const road = await player.startGame(1);
    const game = await gameWindow(player, road);
    await player.press('n');
    report = await nextWindow(player, 'an error report for N', [game.client]);
    assert.ok(player.showsErrorIcon(await player.shot(), report), 'the report shows no error icon');
    await player.press('Enter');
    await closes(player, 'the report closing at Enter', report);
    await carsDriveOn(player, road);
    await stepsUp(player, road, 'after the report closed, with no click');
  }));

const LEAVING = [
  ['Ukončiť program in an error report', async (player) => {
    await player.fillStorage();
    const road = await player.startGame(0);
    const game = await gameWindow(player, road);
    await player.press('s');
    const report = await nextWindow(player, 'an error report after S with the storage full',
                                    [game.client]);
    const buttons = player.boxButtons(await player.shot(), report);
    assert.equal(buttons.length, 2, 'the report has not two buttons (Pokračovať, Ukončiť program)');
    await player.clickScreen(buttons[1]);
  }, 'Enter'],
  ['the menu\'s close button', async (player) => {
    const menu = await menuWindow(player);
    await player.clickScreen(menu.close);
  }, 'a click'],
];

// Only a page that has the system's focus shows which of its elements has
// the keyboard, and only there does a key press a button of the page.
// Firefox driven over WebDriver BiDi never gives its page that focus, even in
// a window on a display (a plain page's button is not pressed either).
const UNFOCUSED = 'the page has not the system\'s focus: no focus is shown and no key presses a button';

for (const [way, leave, restartBy] of LEAVING) {
  test(`leaving by ${way}: the page says the game has ended and ${restartBy} starts it again`,
    { timeout: 5 * MINUTES }, (t) => playing(t, async (start) => {
      const player = await start();
      await player.open();
      await leave(player);
      const message = await endedMessage(player);
      assert.equal(message.lang, 'sk', 'the page is not in Slovak');
      assert.ok(message.textShown, `the message "${message.text}" is not shown whole`);
      assert.ok(message.restartShown, 'no button to start again is shown');
      assert.ok(message.restartHasKeyboard, 'the button to start again has not the keyboard');
      const unfocused = !message.pageFocused && UNFOCUSED;
      await t.test('the button shows that it has the keyboard', { skip: unfocused }, () => {
        assert.ok(message.restartShowsFocus, 'the button to start again looks as if it had not the keyboard');
      });
      await t.test(`${restartBy} on the button starts the game again`,
                   { skip: restartBy === 'Enter' && unfocused }, async () => {
        // The button reloads the page; a screenshot asked for while the old
        // page goes can wait forever, so the new one is waited for first.
        await Promise.all([player.page.waitForNavigation({ waitUntil: 'load' }),
                           restartBy === 'Enter' ? player.press('Enter')
                                                 : player.page.mouse.click(...message.restartAt)]);
        await player.waitForMenu();
      });
    }));
}

// Every window whole in the page, each road pixel a square of whole device
// pixels, and clicks landing on what they aim at, in the menu as it stands.
async function judgeScale(player) {
  assert.ok(Number.isInteger(player.menu.unit), `a menu pixel is ${player.menu.unit} device pixels wide`);
  assertWhole(player, await menuWindow(player), 'menu');
  // Begun from the keyboard, so that the picture is judged whatever the
  // mouse does at this scale; the mouse is judged after.
  await player.press('Tab');
  await player.press('Tab');
  await player.press(' ');
  const road = await player.until('the game window after Space on ŠTART',
                                  (shot) => player.findRoad(shot));
  const k = road.unit;
  assert.ok(Number.isInteger(k), `a road pixel is ${k} device pixels wide`);
  assert.equal(k, player.menu.unit, 'the road and the menu are drawn at different scales');
  const shot = await player.shot();
  // Above the lanes' cars nothing but the road is drawn.
  const clear = facts.FIRST_WHEEL_LINE - 55;
  for (let y = 0; y < ROAD.height; y++) {
    for (let x = 0; x < ROAD.width; x++) {
      const colour = shot.at(road.x + x * k, road.y + y * k);
      for (let dy = 0; dy < k; dy++) {
        for (let dx = 0; dx < k; dx++) {
          if (shot.at(road.x + x * k + dx, road.y + y * k + dy) !== colour) {
            assert.fail(`road pixel (${x}, ${y}) is not one colour on its ${k}x${k} device pixels`);
          }
        }
      }
      if (y < clear && colour !== ROAD.at(x, y)) {
        assert.fail(`road pixel (${x}, ${y}) shows ${hex(colour)}, the road picture ${hex(ROAD.at(x, y))}`);
      }
    }
  }

  const game = await gameWindow(player, road);
  assertWhole(player, game, 'game window');
  await player.clickScreen(game.close);
  await closes(player, 'the game window closing at a click on its close button', game);
  await player.clickDifficulty(2);
  await player.click(player.menu, facts.START_BUTTON);
  await player.until('the game window after a click on ŠTART', (shot) => player.findRoad(shot));
  // The game saved says which difficulty it was started at.
  await player.press('s');
  const saved = await player.until('the game saved after S', () => player.savedGame());
  assert.equal(decodeSavedGame(saved.bytes).difficulty, 2,
               `the game started after a click on ${DIFFICULTY_NAMES[2]} is not at that difficulty`);
}

for (const scale of [1, 1.25, 1.5, 2]) {
  for (const [width, height] of [[1280, 720], [1366, 768]]) {
    test(`at ${scale} device pixels to a page pixel in a ${width}x${height} page each road pixel is a ` +
         'square of whole device pixels, the windows stand whole and clicks hit',
      { timeout: 5 * MINUTES }, (t) => playing(t, async (start) => {
        const player = await start({ scale, width, height });
        await player.open();
        await judgeScale(player);
      }));
  }
}

// A page made smaller while it plays: the canvas follows it, so the game
// window opens whole in what is left, at the same whole scale.
test('at 1.25 device pixels to a page pixel a page made smaller keeps whole pixels, the windows whole and ' +
     'clicks hit', { timeout: 5 * MINUTES }, (t) => playing(t, async (start) => {
  const player = await start({ scale: 1.25, width: 1366, height: 768 });
  await player.open();
  player.viewport = { ...player.viewport, width: 1000, height: 700 };
  await player.page.setViewport(player.viewport);
  await player.waitForMenu();
  await judgeScale(player);
}));
