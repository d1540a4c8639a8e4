// Starts the program in the page, gives it the keyboard at once, and tells
// the player when it has ended or could not start.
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

async function startKrelvina() {
  document.getElementById('restart').addEventListener('click', () => location.reload());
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
}
