// Plays Torlesk in an xterm.js terminal: one run of the game after another,
// each a new instance of the module the page loaded once.
import { Terminal } from "./xterm.js";
import { WebLinksAddon } from "./addon-web-links.js";
import { offerAnswers } from "./answers.js";
import { fitToPage, guessTerminalSize } from "./fit.js";
import { confirmLeaving, useBrowserKeys } from "./keys.js";
import { LOAD_FAILURE, instantiate, loadGame } from "./load.js";
import { keepOffline } from "./offline.js";
import { tellReads } from "./questions.js";
import { hideTerminalRows, readAloud } from "./reader.js";
import { adviseOnSmallWindow } from "./small_window.js";
import { listenForTaps, touchScreen } from "./taps.js";

const END_TEXT = "Partita finita. Premi Invio per giocarne un'altra.";
const BELL_FLASH_MS = 150;

// What xterm.js tells a screen reader of itself, in the game's language:
// the input's name while no question is asked.
Terminal.strings.promptLabel = "Input del terminale";
Terminal.strings.tooMuchOutput =
  "Troppo testo da leggere ad alta voce: scorri le righe per leggerlo";

// The game's files load and compile from the page's first moments; the
// page says so until the game's first screen.
const loading = loadGame();
const loadingLine = document.getElementById("loading");

// The terminal takes its font from the stylesheet, and its size from the page.
const container = document.getElementById("terminal");
const terminal = new Terminal({
  fontFamily: getComputedStyle(container).fontFamily,
  ...guessTerminalSize(container),
  reflowCursorLine: true, // the line being typed rewraps on a resize too
});
terminal.onTitleChange((title) => {
  document.title = title;
});
terminal.onBell(() => {
  container.classList.add("bell");
  setTimeout(() => container.classList.remove("bell"), BELL_FLASH_MS);
});
// Where the browser's developer tools, and the page's tests, find what the
// terminal holds: its lines, and which of them go on from the line above.
globalThis.torleskTerminal = terminal;

let receive = () => {};
terminal.onData((text) => receive(text));
let fitIfResized = () => {};

// The run under way, and whether the player has typed anything in it yet.
let running = null;
let typed = false;
confirmLeaving(() => typed);

// The terminal goes on the page once the game's first screen is in it, or
// the game has failed to load, so that the first frame to draw it draws
// that screen: opened sooner, a frame drew it empty while the game's output
// was still being read, and the screen waited for the frame after.
function openTerminal() {
  if (terminal.element) return;
  terminal.open(container);
  offerAnswers(terminal, (text) => receive(text));
  useBrowserKeys(terminal);
  readAloud(terminal);
  fitIfResized = fitToPage(terminal);
  adviseOnSmallWindow(terminal);
  terminal.loadAddon(
    new WebLinksAddon((event, address) => window.open(address, "_blank", "noopener")),
  );
  if (!touchScreen()) terminal.focus(); // on a touch screen it would open the keyboard
  listenForTaps(terminal, {
    readsLine: () => running?.waitsFor === "line",
    typeCell: (cell) => receive(`\x15${cell}\r`), // erasing what is typed, as Ctrl-U does
  });
}

const encoder = new TextEncoder();

function deliver(game, text) {
  fitIfResized();
  const bytes = encoder.encode(text);
  const at = game._malloc(bytes.length);
  game.HEAPU8.set(bytes, at);
  game._torlesk_receive(at, bytes.length);
  game._free(at);
}

// One run, to its end: the game's own, Ctrl-C, or a trap of the module,
// whose error goes to the console. The module's glue throws some traps out
// of its own callbacks (a wait it resumes) rather than to the run.
async function play(game) {
  let trapped;
  const ended = new Promise((resolve) => {
    game.onRunEnd = resolve;
    trapped = (error) => {
      console.error(error);
      resolve();
    };
  });
  const trapThrown = (event) => {
    if (!(event.error instanceof WebAssembly.RuntimeError)) return;
    event.preventDefault();
    trapped(event.error);
  };
  window.addEventListener("error", trapThrown);
  running = game;
  game.onInputWanted = (reads) => tellReads(terminal, reads);
  receive = (text) => {
    typed = true;
    try {
      deliver(game, text);
    } catch (error) {
      trapped(error);
    }
  };
  // Up to its first wait the game runs before this returns.
  let run;
  try {
    run = game.ccall("main", "number", [], [], { async: true });
  } catch (error) {
    run = Promise.reject(error);
  }
  run.then(() => game._torlesk_finish()).then(game.onRunEnd, trapped);
  await ended;
  window.removeEventListener("error", trapThrown);
}

function enterPressed() {
  tellReads(terminal, "key");
  return new Promise((resolve) => {
    receive = (text) => {
      if (!text.includes("\r")) return;
      tellReads(terminal, null);
      resolve();
    };
  });
}

// A line of the page's own, below what the game wrote.
function showLine(text) {
  return new Promise((resolve) => {
    terminal.write("", () => {
      const newLine = terminal.buffer.active.cursorX === 0 ? "" : "\r\n";
      terminal.write(newLine + text, resolve);
    });
  });
}

// Once what the terminal has been given is on the screen.
function afterDrawing(callback) {
  terminal.write("", () => {
    const drawn = terminal.onRender(() => {
      drawn.dispose();
      callback();
    });
  });
}

// The screen reader's rows, which xterm.js fills and measures one layout at
// a time as it makes them; made before the fitting, it measures them again.
function startScreenReaderMode() {
  terminal.options.screenReaderMode = true;
  hideTerminalRows(terminal);
}

// The tab's icon, which the page names in `data-href` and starts without:
// Chromium reads an SVG icon on the page's own thread once the load event
// has come, on a slow phone in the middle of the first screen's work. The
// empty one in its place keeps browsers from asking for /favicon.ico.
function showIcon() {
  const icon = document.querySelector("link[rel=icon]");
  icon.href = icon.dataset.href;
}

// What the first screen need not wait for, in a task of its own once it is
// drawn: the tab's icon, the screen reader's rows, and the service worker's
// copies of the files.
function afterFirstScreen() {
  showIcon();
  startScreenReaderMode();
  keepOffline();
}

// Runs one game after another; rejects only when the game cannot be loaded
// or instantiated. The service worker's copies of the files wait for the
// first screen, so as to take nothing from it on a slow machine.
async function playOnAndOn() {
  const loaded = await loading;
  for (let first = true; ; first = false) {
    const run = play(await instantiate(loaded, { terminal }));
    if (first) {
      terminal.write("", openTerminal); // once what the game wrote is read
      afterDrawing(() => {
        loadingLine.remove();
        setTimeout(afterFirstScreen);
      });
    }
    await run;
    running = null;
    tellReads(terminal, null);
    typed = false;
    receive = () => {};
    await showLine(END_TEXT);
    await enterPressed();
  }
}

try {
  await playOnAndOn();
} catch (error) {
  console.error(error);
  openTerminal();
  showIcon();
  startScreenReaderMode();
  loadingLine.remove();
  await showLine(LOAD_FAILURE);
}
