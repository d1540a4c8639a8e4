// Runs inside each test program of a web build before it starts, when
// Node.js runs it (UnderNode.cmake). This emscripten's optimiser reads no
// destructuring. It gives the program what Node.js lacks
// of a browser and makes sure the program's status is what Node.js reports.
//
// The program keeps every file it writes in the browser's IndexedDB
// (toolkit/system/BrowserStorage.js), which Node.js does not have. Here is
// one in memory, for the life of the process, with the part of the API that
// storage uses, answering asynchronously as a browser does: a transaction
// commits once its requests are answered and control is back in the event
// loop, or aborts and stores nothing.
//
// KrelvinaTestStorage lets a test see what is stored and make the browser
// refuse: refusal = {at: 'open' | 'commit', name: 'QuotaExceededError', ...}
// fails every open or every commit with a DOMException of that name.
var KrelvinaTestStorage = {
  databases: new Map(), // name -> Map(store name -> Map(key -> value))
  refusal: null,

  // The values stored in one store, by key.
  stored(database, store) {
    const stores = KrelvinaTestStorage.databases.get(database);
    return (stores && stores.get(store)) || new Map();
  },

  refused(at) {
    const refusal = KrelvinaTestStorage.refusal;
    return refusal && refusal.at === at ? new DOMException('refused by the test', refusal.name)
                                        : null;
  },
};

if (typeof process === 'object' && typeof indexedDB === 'undefined') {
  (() => {
    const later = (action) => setTimeout(action, 0);
    const fire = (target, type) => {
      const handler = target['on' + type];
      if (handler) {
        handler.call(target, {type, target});
      }
    };

    function transaction(data, mode) {
      const writes = [];
      let pending = 0;
      let finished = false;
      const result = {error: null, mode};

      // Commits when no request is left, after the handlers of the last one.
      const settle = () => later(() => {
        if (pending > 0 || finished) {
          return;
        }
        finished = true;
        result.error = KrelvinaTestStorage.refused('commit');
        if (result.error) {
          fire(result, 'error');
          fire(result, 'abort');
          return;
        }
        for (const write of writes) {
          data.set(write.key, write.value);
        }
        fire(result, 'complete');
      });
      const request = (answer) => {
        if (finished) {
          throw new DOMException('the transaction has finished', 'TransactionInactiveError');
        }
        const asked = {result: undefined, error: null};
        ++pending;
        later(() => {
          answer(asked);
          fire(asked, 'success');
          --pending;
          settle();
        });
        return asked;
      };

      result.objectStore = () => ({
        put(value, key) {
          if (mode !== 'readwrite') {
            throw new DOMException('a read-only transaction', 'ReadOnlyError');
          }
          // Stored as a browser stores it: a copy, not the caller's buffer.
          const copy = structuredClone(value);
          return request((asked) => {
            writes.push({key, value: copy});
            asked.result = key;
          });
        },
        get(key) {
          return request((asked) => {
            asked.result = data.has(key) ? structuredClone(data.get(key)) : undefined;
          });
        },
        openCursor() {
          const keys = [...data.keys()].sort();
          let next = 0;
          const cursorRequest = request((asked) => step(asked));
          const step = (asked) => {
            if (next >= keys.length) {
              asked.result = null;
              return;
            }
            const key = keys[next++];
            asked.result = {
              key,
              value: structuredClone(data.get(key)),
              continue() {
                ++pending;
                later(() => {
                  step(cursorRequest);
                  fire(cursorRequest, 'success');
                  --pending;
                  settle();
                });
              },
            };
          };
          return cursorRequest;
        },
      });
      settle();
      return result;
    }

    globalThis.indexedDB = {
      open(name) {
        const request = {result: undefined, error: null};
        later(() => {
          request.error = KrelvinaTestStorage.refused('open');
          if (request.error) {
            fire(request, 'error');
            return;
          }
          let stores = KrelvinaTestStorage.databases.get(name);
          const created = !stores;
          if (created) {
            stores = new Map();
            KrelvinaTestStorage.databases.set(name, stores);
          }
          request.result = {
            createObjectStore(store) {
              stores.set(store, new Map());
            },
            transaction(store, mode = 'readonly') {
              if (!stores.has(store)) {
                throw new DOMException('no store ' + store, 'NotFoundError');
              }
              return transaction(stores.get(store), mode);
            },
            close() {},
          };
          if (created) {
            fire(request, 'upgradeneeded');
          }
          fire(request, 'success');
        });
        return request;
      },
    };
  })();
}

// A program whose event loop waits for something that never comes simply
// stops, and Node.js would end with status 0, as if every test had passed.
// Only a program that ended by exit() has a status.
if (typeof process === 'object') {
  let ended = false;
  const onExit = Module['onExit'];
  Module['onExit'] = (status) => {
    ended = true;
    if (onExit) {
      onExit(status);
    }
  };
  process.on('exit', (status) => {
    if (!ended && !status) {
      require('fs').writeSync(2, 'The program stopped without ending: it waited for something ' +
                                 'that never came.\n');
      process.exitCode = 1;
    }
  });
}
