// Runs inside the program's module: the page's side of PageFiles.cpp. The
// program offers one file; the page reads it as the browser keeps it and
// hands the program a file the player picked, each through the module's
// calls below.
var KrelvinaPageFiles = {
  // The offered file's name and the key it is kept under, once offered.
  file: null,
  // What each handover waits for: the program's answer.
  waiting: new Map(),
  handovers: 0,

  offered(name, path) {
    KrelvinaPageFiles.file = {name: name, path: path};
  },

  answered(handover, refusal) {
    const resolve = KrelvinaPageFiles.waiting.get(handover);
    KrelvinaPageFiles.waiting.delete(handover);
    resolve(refusal);
  },
};

// The offered file's name, or null before the program has offered one.
Module['offeredFile'] = () => KrelvinaPageFiles.file && KrelvinaPageFiles.file.name;

// The offered file's bytes as the browser keeps them, or null when it keeps none.
Module['keptBytes'] = () => KrelvinaPageFiles.file ? KrelvinaStorage.read(KrelvinaPageFiles.file.path)
                                                   : Promise.resolve(null);

// Hands the bytes to the program; answers null once it has taken them in,
// else the words of its refusal.
Module['takeIn'] = (bytes) => new Promise((resolve) => {
  const handover = ++KrelvinaPageFiles.handovers;
  KrelvinaPageFiles.waiting.set(handover, resolve);
  const room = _krelvina_room_for_file(bytes.length);
  // Read after the call: making room may have grown the memory.
  HEAPU8.set(bytes, room);
  _krelvina_file_arrived(handover);
});
