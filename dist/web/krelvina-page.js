// Starts the program in the page, gives it the keyboard at once, and tells
// the player when it has ended or could not start. Beside the game, the
// player downloads the saved game or takes one in from the disk.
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
function offerSavedGame(program) {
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

async function startKrelvina() {
  document.getElementById('restart').addEventListener('click', () => location.reload());
  if (typeof WebAssembly !== 'object') {
    cannotStart('tento prehliadač nevie spúšťať WebAssembly');
    return;
  }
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
    offerSavedGame(program);
    focusGame();
  }
}
