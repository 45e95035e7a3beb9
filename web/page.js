// Plays Torlesk in an xterm.js terminal: one run of the game after another,
// each a new instance of the module the page loaded once.
import { Terminal } from "./xterm.js";
import { WebLinksAddon } from "./addon-web-links.js";
import createTorlesk from "./torlesk.js";
import { fitToPage } from "./fit.js";
import { confirmLeaving, useBrowserKeys } from "./keys.js";
import { listenForTaps } from "./taps.js";

const END_TEXT = "Partita finita. Premi Invio per giocarne un'altra.";
const BELL_FLASH_MS = 150;

// What xterm.js tells a screen reader of itself, in the game's language.
Terminal.strings.promptLabel = "Input del terminale";
Terminal.strings.tooMuchOutput =
  "Troppo testo da leggere ad alta voce: scorri le righe per leggerlo";

// The terminal takes its font from the stylesheet, and its size from the page.
const container = document.getElementById("terminal");
const terminal = new Terminal({
  fontFamily: getComputedStyle(container).fontFamily,
  screenReaderMode: true,
  reflowCursorLine: true, // the line being typed rewraps on a resize too
});
terminal.onTitleChange((title) => {
  document.title = title;
});
terminal.onBell(() => {
  container.classList.add("bell");
  setTimeout(() => container.classList.remove("bell"), BELL_FLASH_MS);
});
terminal.open(container);
useBrowserKeys(terminal);
fitToPage(terminal);
terminal.loadAddon(
  new WebLinksAddon((event, address) => window.open(address, "_blank", "noopener")),
);
terminal.focus();
// Where the browser's developer tools, and the page's tests, find what the
// terminal holds: its lines, and which of them go on from the line above.
globalThis.torleskTerminal = terminal;

let receive = () => {};
terminal.onData((text) => receive(text));

// The run under way, and whether the player has typed anything in it yet.
let running = null;
let typed = false;
confirmLeaving(() => typed);
listenForTaps(terminal, (cell) => {
  if (!running?.waitsForLine) return false;
  receive(`\x15${cell}\r`); // the line typed so far is erased first, as by Ctrl-U
  return true;
});

const encoder = new TextEncoder();

function deliver(game, text) {
  const bytes = encoder.encode(text);
  const at = game._malloc(bytes.length);
  game.HEAPU8.set(bytes, at);
  game._torlesk_receive(at, bytes.length);
  game._free(at);
}

// One run, to its end: the game's own, or Ctrl-C.
async function play(compiled) {
  const game = await createTorlesk({
    terminal,
    instantiateWasm(imports, ready) {
      WebAssembly.instantiate(compiled, imports).then((instance) => ready(instance, compiled));
      return {};
    },
  });
  return new Promise((resolve) => {
    game.onRunEnd = resolve;
    running = game;
    receive = (text) => {
      typed = true;
      deliver(game, text);
    };
    game
      .ccall("main", "number", [], [], { async: true })
      .then((status) => {
        game._torlesk_finish();
        return status;
      })
      .then(resolve, () => resolve(1));
  });
}

function enterPressed() {
  return new Promise((resolve) => {
    receive = (text) => {
      if (text.includes("\r")) resolve();
    };
  });
}

function showEnd() {
  return new Promise((resolve) => {
    terminal.write("", () => {
      const newLine = terminal.buffer.active.cursorX === 0 ? "" : "\r\n";
      terminal.write(newLine + END_TEXT, resolve);
    });
  });
}

const wasm = await fetch(new URL("torlesk.wasm", import.meta.url));
const compiled = await WebAssembly.compile(await wasm.arrayBuffer());
for (;;) {
  await play(compiled);
  running = null;
  typed = false;
  receive = () => {};
  await showEnd();
  await enterPressed();
}
