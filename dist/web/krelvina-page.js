// Starts the program in the page, gives it the keyboard at once, and tells
// the player when it has ended or could not start. Before the program starts,
// a new version of the game the service worker has found takes over, and the
// page loads again from it.
'use strict';

// Keys the browser would scroll the page with; the game uses them.
const ScrollingKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'PageUp',
                               'PageDown', 'Home', 'End']);

window.addEventListener('keydown', (event) => {
  if (ScrollingKeys.has(event.key)) {
    event.preventDefault();
  }
});

function showMessage(text, offerRestart) {
  document.getElementById('screen').hidden = true;
  document.getElementById('message-text').textContent = text;
  document.getElementById('restart').hidden = !offerRestart;
  document.getElementById('message').hidden = false;
  if (offerRestart) {
    document.getElementById('restart').focus();
  }
}

function cannotStart(why) {
  showMessage('Hru sa nedá spustiť: ' + why + '.', true);
}

// Qt draws the windows on a canvas inside the screen element and reads the
// keyboard there.
function focusGame() {
  const canvas = document.querySelector('#screen canvas');
  if (canvas) {
    canvas.focus();
  }
}

// How long the page waits for a new version before it starts the one it has:
// a slow network must not keep the player from the game.
const UpdateWaitMs = 20000;
const TakeOver = 'take over';

function within(ms, promise) {
  return Promise.race([promise, new Promise((resolve) => setTimeout(resolve, ms))]);
}

// The worker reaches the state installed (answers true) or is given up.
function installed(worker) {
  return new Promise((resolve) => {
    const check = () => {
      if (worker.state !== 'installing') {
        worker.removeEventListener('statechange', check);
        resolve(worker.state === 'installed');
      }
    };
    worker.addEventListener('statechange', check);
    check();
  });
}

// Asks the waiting worker to take over; it does only when no other page of
// the game is open. Answers whether it did.
async function takenOver(worker) {
  const answer = new MessageChannel();
  const agreed = new Promise((resolve) => { answer.port1.onmessage = (event) => resolve(event.data); });
  worker.postMessage(TakeOver, [answer.port2]);
  if (!await agreed) {
    return false;
  }
  return new Promise((resolve) => {
    if (navigator.serviceWorker.controller === worker) {
      resolve(true);
    } else {
      navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true });
    }
  });
}

// The worker that keeps the game for playing offline, registered. Without a
// secure context (plain http away from this machine) the browser has no
// service workers, and the game plays online.
function keepForOffline() {
  return navigator.serviceWorker.register('service-worker.js');
}

// Whether the page came from the worker: from a visit before.
function keptForOffline() {
  return 'serviceWorker' in navigator && Boolean(navigator.serviceWorker.controller);
}

// When the worker has found a new version, lets it take over. Answers
// whether the page must load again.
async function takeNewVersion() {
  try {
    const registration = await keepForOffline();
    const waiting = async () => {
      // Offline the check fails; a version found at an earlier visit may wait all the same.
      await registration.update().catch(() => {});
      const next = registration.installing || registration.waiting;
      return next && await installed(next) ? registration.waiting : null;
    };
    // Only the check and the download are given up after a while: once the
    // new worker agreed to take over, the page must load again from it.
    const next = await within(UpdateWaitMs, waiting());
    return Boolean(next) && await takenOver(next);
  } catch (error) {
    // A browser that keeps no worker (storage blocked for the site) plays online.
    return false;
  }
}

async function startKrelvina() {
  document.getElementById('restart').addEventListener('click', () => location.reload());
  const kept = keptForOffline();
  if (kept && await takeNewVersion()) {
    location.reload();
    return;
  }
  if (typeof WebAssembly !== 'object') {
    cannotStart('tento prehliadač nevie spúšťať WebAssembly');
    return;
  }
  try {
    await createQtAppInstance({
      qtContainerElements: [document.getElementById('screen')],
      onExit: () => showMessage('Hra sa skončila.', true),
      onAbort: (what) => cannotStart(String(what)),
    });
  } catch (error) {
    cannotStart(String(error && error.message ? error.message : error));
    return;
  }
  if (!document.getElementById('screen').hidden) {
    document.getElementById('message').hidden = true;
    focusGame();
  }
  // On the first visit the worker fetches the files once the program has
  // them, so that the two do not share the network while the game starts.
  if (!kept && 'serviceWorker' in navigator) {
    keepForOffline().catch(() => {});
  }
}
