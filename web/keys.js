// The keys around the terminal as a browser's user expects them: the
// browser's own shortcuts stay the browser's, copy and paste work, a key
// pressed anywhere reaches the terminal, and leaving a game asks first.

// Reload, full screen, developer tools, tabs, windows, history and zoom.
const BROWSER_KEYS = new Set(["F5", "F11", "F12"]);
const BROWSER_CTRL_KEYS = new Set([
  "r",
  "w",
  "t",
  "n",
  "v",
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

// Ctrl+C copies a selection (the browser's copy, which xterm.js answers);
// without one it is the game's Ctrl-C.
function browserKeeps(event, terminal) {
  if (BROWSER_KEYS.has(event.key)) return true;
  if (event.altKey && BROWSER_ALT_KEYS.has(event.key)) return true;
  if (!event.ctrlKey && !event.metaKey) return false;
  const key = event.key.toLowerCase();
  if (key === "c" && !event.shiftKey) return terminal.hasSelection();
  return BROWSER_CTRL_KEYS.has(key) || (event.shiftKey && BROWSER_CTRL_SHIFT_KEYS.has(key));
}

// Keys the game takes whose default would move the focus or the caret: the
// screen-reader mode of xterm.js leaves every default to the browser.
const MOVING_KEYS = /^(Tab|Arrow|Home|End|Page|Escape|F\d)/;

function takeKey(event, terminal) {
  if (browserKeeps(event, terminal)) return false;
  if (event.type === "keydown" && MOVING_KEYS.test(event.key)) event.preventDefault();
  return true;
}

// Text that comes with no key (dictation, an emoji panel, a virtual
// keyboard's insert): the screen-reader mode of xterm.js drops it. Until
// that mode comes on, after the first screen, xterm.js takes it itself.
function takeTextWithoutKeys(terminal) {
  let keyDown = false;
  terminal.textarea.addEventListener("keydown", () => (keyDown = true), true);
  terminal.textarea.addEventListener("keyup", () => (keyDown = false), true);
  terminal.textarea.addEventListener("input", (event) => {
    if (!terminal.options.screenReaderMode) return;
    if (event.inputType === "insertText" && event.data && !event.isComposing && !keyDown) {
      terminal.input(event.data);
    }
  });
}

// The keys a focused button takes for itself: pressing it, and moving on.
const BUTTON_KEYS = new Set(["Enter", " ", "Tab"]);

// A key pressed while the focus is elsewhere goes to the terminal as if it
// had the focus: the terminal takes it back and the key with it.
function passToTerminal(event, terminal) {
  if (!terminal.textarea || event.target === terminal.textarea) return;
  if (event.target.closest?.("button") && BUTTON_KEYS.has(event.key)) return;
  terminal.focus();
  const copy = new KeyboardEvent(event.type, event);
  if (!terminal.textarea.dispatchEvent(copy)) event.preventDefault();
  event.stopPropagation();
}

// Call once the terminal is open.
export function useBrowserKeys(terminal) {
  terminal.attachCustomKeyEventHandler((event) => takeKey(event, terminal));
  takeTextWithoutKeys(terminal);
  window.addEventListener("keydown", (event) => passToTerminal(event, terminal), true);
}

// `underWay()` says whether leaving now would cut a game short.
export function confirmLeaving(underWay) {
  window.addEventListener("beforeunload", (event) => {
    if (!underWay()) return;
    event.preventDefault();
    event.returnValue = "";
  });
}
