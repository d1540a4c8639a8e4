// An X display of the tests' own, in memory, for a headless browser that
// makes its GL context through X: headless Firefox on Linux offers WebGL only
// where it finds a display (with none, every context fails with "Exhausted
// GL driver options"). Xvfb's GLX draws with Mesa's software renderer. One
// display serves every browser of the test process and ends with it,
// however it ends.

import { spawn } from 'node:child_process';

let display = null;

// Answers the display's name, such as ":5", starting Xvfb on the first call.
export function virtualDisplay() {
  display ??= new Promise((resolve, reject) => {
    // Xvfb picks a free display and writes its number to descriptor 3; the
    // kernel ends it when this process ends.
    const xvfb = spawn('setpriv', ['--pdeathsig', 'TERM', 'Xvfb', '-displayfd', '3', '-nolisten', 'tcp',
                                   '-screen', '0', '1920x1080x24', '+extension', 'GLX'],
                       { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let said = '', number = '';
    xvfb.stderr.on('data', (chunk) => { said += chunk; });
    xvfb.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (!number.includes('\n')) return;
      xvfb.stderr.destroy();
      xvfb.stdio[3].destroy();
      xvfb.unref();
      resolve(`:${number.trim()}`);
    });
    xvfb.on('error', (error) => reject(new Error(`Xvfb could not start: ${error.message}`)));
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with ${code} before it had a display:\n${said}`)));
  });
  return display;
}
