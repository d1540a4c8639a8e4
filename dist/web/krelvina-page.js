// Starts the program in the page, gives it the keyboard at once, and tells
// the player when it has ended or could not start. Beside the game, the
// player downloads the saved game or takes one in from the disk. Before the
// program starts, a new version of the game the service worker has found
// takes over, and the page loads again from it.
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
  document.getElementById('saved-game').hidden = true;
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

function saveStatus(text) {
  document.getElementById('save-status').textContent = text;
}

// The saved game as the browser keeps it, downloaded under its own name.
async function downloadSave(program) {
  let bytes;
  try {
    bytes = await program.keptBytes();
  } catch (error) {
    saveStatus('Uloženú hru sa nedá stiahnuť: prehliadač nedovolil čítať svoje úložisko.');
    return;
  }
  if (!bytes) {
    saveStatus('Zatiaľ nie je uložená žiadna hra, nie je čo stiahnuť. V hre ju uložíš klávesom S.');
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = program.offeredFile();
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  saveStatus(`Uložená hra sa sťahuje do počítača ako súbor „${link.download}“.`);
}

// A file from the player's disk handed to the program, which checks it as
// it checks the saved game it resumes and keeps it, or refuses it.
async function takeInSave(program, file) {
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    saveStatus(`Súbor „${file.name}“ sa nedá prečítať. Uložená hra zostala, ako bola.`);
    return;
  }
  const refusal = await program.takeIn(bytes);
  saveStatus(refusal !== null ? refusal
    : `Súbor „${file.name}“ je prevzatý ako uložená hra. Pokračuj v nej tlačidlom ` +
      '„Hraj ulozenu hru“ v menu alebo klávesom N v hre.');
}

// The two buttons beside the game; each gives the game the keyboard back.
// At a fractional ratio the windows are drawn at a whole scale, smaller than
// the page's own (the ratio the program shows the page is that scale): the
// panel shrinks alike, so that it stays beside them.
function offerSavedGame(program, pageRatio) {
  document.getElementById('saved-game').style.zoom = String(window.devicePixelRatio / pageRatio);
  const chooser = document.getElementById('save-file');
  const buttons = [document.getElementById('download-save'), document.getElementById('take-in-save')];
  const busy = async (action) => {
    buttons.forEach((button) => { button.disabled = true; });
    saveStatus('');
    try {
      await action();
    } finally {
      buttons.forEach((button) => { button.disabled = false; });
      focusGame();
    }
  };
  buttons[0].addEventListener('click', () => busy(() => downloadSave(program)));
  buttons[1].addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', () => {
    const file = chooser.files[0];
    // The same file may be picked again.
    chooser.value = '';
    if (file) busy(() => takeInSave(program, file));
  });
  document.getElementById('saved-game').hidden = false;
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
  const pageRatio = window.devicePixelRatio;
  let program;
  try {
    program = await createQtAppInstance({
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
    offerSavedGame(program, pageRatio);
    focusGame();
  }
  // On the first visit the worker fetches the files once the program has
  // them, so that the two do not share the network while the game starts.
  if (!kept && 'serviceWorker' in navigator) {
    keepForOffline().catch(() => {});
  }
}
