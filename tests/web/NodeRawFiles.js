// Linked into the test programs of a web build (UnderNode.cmake), which use
// the machine's own files under Node.js. This emscripten's fsync() in a
// program built with asyncify looks for the mount of the in-memory file
// system that a browser's file lives on; a machine's file has none, and
// saving threw a TypeError. Here it syncs the machine's file itself.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (stream.tty) {
      return 0;
    }
    try {
      require('fs').fsyncSync(stream.nfd);
    } catch (error) {
      return {{{ cDefine('EIO') }}};
    }
    return 0;
  },
});
