// Runs inside the program's module before it starts. The program finds its
// data from its own file's folder, and Qt names that file only when it
// exists; in the browser the program has no file, so it gets an empty one
// at the root, beside share/krelvina where its data lie.
Module['thisProgram'] = '/krelvina';
Module['preRun'] = [].concat(Module['preRun'] || [], () => FS.writeFile('/krelvina', ''));
