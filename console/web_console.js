// The page's side of console/web_console.cpp, linked in by Emscripten. The
// page gives the module `terminal` (an xterm.js Terminal), reads the end of
// a run from `onRunEnd`, and what the game waits for from `waitsFor` ("line",
// "key" or null) and, at each change, `onInputWanted`.
mergeInto(LibraryManager.library, {
  // The one wait the program is suspended in: its way to resume, and its timer.
  $torleskWait: { resume: null, onInput: false, timer: 0 },

  torlesk_write: function (bytes, size) {
    Module["terminal"].write(HEAPU8.slice(bytes, bytes + size));
  },

  torlesk_wait__deps: ["$torleskWait"],
  torlesk_wait: function (timeoutMs, wakeOnInput) {
    return Asyncify.handleSleep(function (wakeUp) {
      var resume = function () {
        if (torleskWait.resume !== resume) return;
        torleskWait.resume = null;
        clearTimeout(torleskWait.timer);
        wakeUp();
      };
      torleskWait.resume = resume;
      torleskWait.onInput = wakeOnInput !== 0;
      if (timeoutMs >= 0) torleskWait.timer = setTimeout(resume, timeoutMs);
    });
  },

  // Called while the program is suspended: it resumes once the key handler
  // that called this has returned.
  torlesk_wake__deps: ["$torleskWait"],
  torlesk_wake: function () {
    if (torleskWait.onInput && torleskWait.resume) queueMicrotask(torleskWait.resume);
  },

  torlesk_terminal_columns: function () {
    return Module["terminal"].cols;
  },

  torlesk_terminal_rows: function () {
    return Module["terminal"].rows;
  },

  // Resumes once the code that resized the terminal has returned, or at
  // torlesk_wake.
  torlesk_wait_for_resize__deps: ["$torleskWait"],
  torlesk_wait_for_resize: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      var resume = function () {
        resized.dispose();
        if (torleskWait.resume !== resume) return;
        torleskWait.resume = null;
        wakeUp();
      };
      var resized = Module["terminal"].onResize(function () {
        queueMicrotask(resume);
      });
      torleskWait.resume = resume;
      torleskWait.onInput = true;
    });
  },

  // The page hears of it once the program has written what comes before
  // the read, which it does after this call.
  torlesk_input_wanted: function (kind) {
    var reads = [null, "line", "key"][kind];
    Module["waitsFor"] = reads;
    queueMicrotask(function () {
      if (Module["onInputWanted"]) Module["onInputWanted"](reads);
    });
  },

  torlesk_end_run__deps: ["$torleskWait"],
  torlesk_end_run: function (status) {
    Module["waitsFor"] = null;
    torleskWait.resume = null;
    clearTimeout(torleskWait.timer);
    queueMicrotask(function () {
      Module["onRunEnd"](status);
    });
  },
});
