// Runs inside the frames program's module before it starts: the program
// asks for Qt's offscreen platform unless told which one, and the browser
// build has only its own.
Module['preRun'] = [].concat(Module['preRun'] || [], () => { ENV['QT_QPA_PLATFORM'] = 'wasm'; });
