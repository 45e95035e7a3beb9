// Plays Torlesk in an xterm.js terminal: one run of the game after another,
// each a new instance of the module the page loaded once.
import { Terminal } from "./xterm.js";
import createTorlesk from "./torlesk.js";

const END_TEXT = "Partita finita. Premi Invio per giocarne un'altra.";
const BELL_FLASH_MS = 150;

// Reload, full screen, developer tools, tabs, windows, history and zoom.
const BROWSER_KEYS = new Set(["F5", "F11", "F12"]);
const BROWSER_CTRL_KEYS = new Set([
  "r",
  "w",
  "t",
  "n",
  "tab",
  "pageup",
  "pagedown",
  "+",
  "-",
  "=",
  "0",
]);
const BROWSER_CTRL_SHIFT_KEYS = new Set(["i", "j", "c"]);
const BROWSER_ALT_KEYS = new Set(["ArrowLeft", "ArrowRight"]);

function browserKeeps(event) {
  if (BROWSER_KEYS.has(event.key)) return true;
  if (event.altKey && BROWSER_ALT_KEYS.has(event.key)) return true;
  if (!event.ctrlKey && !event.metaKey) return false;
  const key = event.key.toLowerCase();
  return BROWSER_CTRL_KEYS.has(key) || (event.shiftKey && BROWSER_CTRL_SHIFT_KEYS.has(key));
}

// The terminal takes its font from the stylesheet.
const container = document.getElementById("terminal");
const style = getComputedStyle(container);
const terminal = new Terminal({
  cols: 80,
  rows: 30,
  fontFamily: style.fontFamily,
  fontSize: parseFloat(style.fontSize),
});
terminal.attachCustomKeyEventHandler((event) => !browserKeeps(event));
terminal.onTitleChange((title) => {
  document.title = title;
});
terminal.onBell(() => {
  container.classList.add("bell");
  setTimeout(() => container.classList.remove("bell"), BELL_FLASH_MS);
});
terminal.open(container);
terminal.focus();

let receive = () => {};
terminal.onData((text) => receive(text));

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
    receive = (text) => deliver(game, text);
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
  receive = () => {};
  await showEnd();
  await enterPressed();
}
