// Runs inside the program's module before it starts. Files the program
// writes are kept in an IndexedDB store, by their absolute path, with the
// very bytes written; before main() runs, every kept file is put back where
// it was, so a reload or a new browser session finds its saved game.
var KrelvinaStorage = {
  database: 'krelvina',
  store: 'files',

  open() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(KrelvinaStorage.database, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(KrelvinaStorage.store);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new DOMException('blocked', 'InvalidStateError'));
    });
  },

  // Puts every kept file back into the program's file system.
  async restore() {
    const db = await KrelvinaStorage.open();
    try {
      const files = await new Promise((resolve, reject) => {
        const found = [];
        const request = db.transaction(KrelvinaStorage.store).objectStore(KrelvinaStorage.store)
                            .openCursor();
        request.onsuccess = () => {
          const cursor = request.result;
          if (!cursor) {
            resolve(found);
            return;
          }
          found.push([cursor.key, cursor.value]);
          cursor.continue();
        };
        request.onerror = () => reject(request.error);
      });
      // No destructuring: emscripten's JavaScript optimizer cannot read it.
      for (const file of files) {
        const path = file[0];
        const bytes = file[1];
        if (typeof path !== 'string' || !(bytes instanceof Uint8Array)) {
          continue;
        }
        // One file that cannot be put back keeps none of the others away.
        try {
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
          FS.writeFile(path, bytes);
        } catch (error) {
          console.warn('Krelvina: a kept file not restored:', path, error);
        }
      }
    } finally {
      db.close();
    }
  },

  // The bytes kept under the path, or null when none are.
  async read(path) {
    const db = await KrelvinaStorage.open();
    try {
      return await new Promise((resolve, reject) => {
        const request = db.transaction(KrelvinaStorage.store).objectStore(KrelvinaStorage.store)
                            .get(path);
        request.onsuccess = () => resolve(request.result instanceof Uint8Array ? request.result : null);
        request.onerror = () => reject(request.error);
      });
    } finally {
      db.close();
    }
  },

  // What keep() answers: stored, or why the browser refused
  // (BrowserStorage.cpp numbers them the same).
  answers: {stored: 0, full: 1, blocked: 2, failed: 3},

  answerTo(error) {
    const answers = KrelvinaStorage.answers;
    switch (error && error.name) {
    case 'QuotaExceededError':
      return answers.full;
    case 'SecurityError':
    case 'InvalidStateError':
    case 'NotAllowedError':
      return answers.blocked;
    default:
      return answers.failed;
    }
  },

  // Keeps the bytes under the path in one transaction, so the stored file is
  // replaced whole or not at all.
  async keep(path, bytes) {
    let db;
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        return KrelvinaStorage.answers.blocked;
      }
      db = await KrelvinaStorage.open();
      await new Promise((resolve, reject) => {
        const transaction = db.transaction(KrelvinaStorage.store, 'readwrite');
        transaction.objectStore(KrelvinaStorage.store).put(bytes, path);
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error || new DOMException('', 'AbortError'));
      });
      return KrelvinaStorage.answers.stored;
    } catch (error) {
      return KrelvinaStorage.answerTo(error);
    } finally {
      if (db) {
        db.close();
      }
    }
  },
};

Module['preRun'] = [].concat(Module['preRun'] || [], () => {
  addRunDependency('krelvina-storage');
  // A browser that refuses storage still plays: saving then says why.
  KrelvinaStorage.restore()
      .catch((error) => console.warn('Krelvina: no kept files restored:', error))
      .finally(() => removeRunDependency('krelvina-storage'));
});
