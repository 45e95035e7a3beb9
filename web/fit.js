// Sizes the terminal to the page's visible area: as many columns as fit, at
// most 80, and as many rows, at the largest font that still holds a whole
// shot screen. What is smaller than the board the game itself refuses.
import { FitAddon } from "./addon-fit.js";
import { resizeKeepingCursor } from "./rewrap.js";

const MAX_COLUMNS = 80;
// Past this size the font grows only while all 80 columns stay, so that a
// phone keeps its wrapped lines at the size it had.
const WRAPPING_FONT_PX = 16;
const LARGEST_FONT_PX = 48;
// Firefox sets 12 px type in 15 px rows, one fewer than a phone held
// sideways needs: 11 px gives it the rows Chromium and WebKit have at 12.
const SMALLEST_FONT_PX = 11;
// What the fit add-on keeps aside for a scroll bar.
const SCROLLBAR_PX = 14;

// A shot screen: the board's 20 rows, then the lines below it (the shot and
// its announcement, the computer's reply, the two-line prompt with a shot
// typed) by their lengths, each taking more rows where the terminal wraps it.
const BOARD_ROWS = 20;
const SHOT_SCREEN_LINES = [0, 15, 0, 48, 0, 79, 78];

function rowsForShotScreen(columns) {
  const wrapped = (length) => Math.max(1, Math.ceil(length / columns));
  return SHOT_SCREEN_LINES.reduce((rows, length) => rows + wrapped(length), BOARD_ROWS);
}

// A pinch zoom is the player's: the page keeps the size it had.
function zoomed() {
  return (window.visualViewport?.scale ?? 1) > 1;
}

// The page follows the visual viewport, which an on-screen keyboard shrinks.
function followVisualViewport() {
  const view = window.visualViewport;
  if (!view || zoomed()) return;
  document.body.style.top = `${view.offsetTop}px`;
  document.body.style.height = `${view.height}px`;
}

// The terminal's size at a font size, and whether a shot screen fits it.
function proposal(terminal, fitAddon, fontSize) {
  terminal.options.fontSize = fontSize;
  const proposed = fitAddon.proposeDimensions();
  if (!proposed) return null;
  const columns = Math.min(MAX_COLUMNS, proposed.cols);
  const roomy = fontSize <= WRAPPING_FONT_PX || proposed.cols >= MAX_COLUMNS;
  const fits = roomy && proposed.rows >= rowsForShotScreen(columns);
  return { fontSize, columns, rows: proposed.rows, fits };
}

// The largest font that fits, from the terminal's own: up while a larger one
// fits too, when `upward`, or down to the first that fits, or the smallest.
function bestProposal(terminal, fitAddon, upward) {
  let best = proposal(terminal, fitAddon, terminal.options.fontSize);
  if (!best) return null;
  if (best.fits && upward) {
    for (let size = best.fontSize + 1; size <= LARGEST_FONT_PX; ++size) {
      const larger = proposal(terminal, fitAddon, size);
      if (!larger?.fits) break;
      best = larger;
    }
  } else {
    for (let size = best.fontSize - 1; !best.fits && size >= SMALLEST_FONT_PX; --size) {
      best = proposal(terminal, fitAddon, size) ?? best;
    }
  }
  terminal.options.fontSize = best.fontSize;
  return best;
}

// The terminal's font size and size for its place, guessed from the font's
// metrics as xterm.js measures them, before the terminal opens: each change
// of either once it is open costs a measure and a redraw, which the first
// screen would wait for. Metrics scale with the size but for rounding, so
// the guess at 16 px is tried, and the size above it, as they are. The
// fitting corrects a wrong guess.
export function guessTerminalSize(container) {
  const context = document.createElement("canvas").getContext("2d");
  const family = getComputedStyle(container).fontFamily;
  const room = { width: container.clientWidth - SCROLLBAR_PX, height: container.clientHeight };
  const shotRows = rowsForShotScreen(MAX_COLUMNS);
  const cell = (size) => {
    context.font = `${size}px ${family}`;
    const metrics = context.measureText("W");
    return {
      width: metrics.width,
      height: metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent,
    };
  };
  const fitsAt = (size) => {
    const { width, height } = cell(size);
    return (
      room.width / width >= MAX_COLUMNS && Math.floor(room.height / Math.ceil(height)) >= shotRows
    );
  };
  // xterm.js rounds a row's height up to whole device pixels; no size
  // without the metrics, for the terminal's own.
  const sized = (fontSize) => {
    const { width, height } = cell(fontSize);
    const rowHeight = Math.ceil(height * devicePixelRatio) / devicePixelRatio;
    const cols = Math.min(MAX_COLUMNS, Math.floor(room.width / width)) || undefined;
    return { fontSize, cols, rows: Math.floor(room.height / rowHeight) || undefined };
  };
  const base = cell(WRAPPING_FONT_PX);
  const scale = Math.min(
    room.width / (MAX_COLUMNS * base.width),
    room.height / (shotRows * base.height),
  );
  let size = Math.min(LARGEST_FONT_PX, Math.floor(WRAPPING_FONT_PX * scale));
  if (!(size > WRAPPING_FONT_PX)) return sized(WRAPPING_FONT_PX); // NaN without the metrics
  if (size < LARGEST_FONT_PX && fitsAt(size + 1)) return sized(size + 1);
  while (size > WRAPPING_FONT_PX && !fitsAt(size)) --size;
  return sized(size);
}

// The size of the page the terminal is fitted to.
function pageSize() {
  const view = window.visualViewport;
  return `${innerWidth}x${innerHeight} ${view?.width}x${view?.height}`;
}

// Returns a fit for the moment before a key reaches the game: a key typed
// right after a resize may come before the resize event, and the game would
// then draw its answer at the size the page had.
export function fitToPage(terminal) {
  const fitAddon = new FitAddon();
  terminal.loadAddon(fitAddon);
  let fittedTo = null;
  // The first fit starts from the guess; only a later one looks for a larger font.
  const fit = (upward = true) => {
    if (zoomed()) return;
    fittedTo = pageSize();
    followVisualViewport();
    const best = bestProposal(terminal, fitAddon, upward);
    if (!best) return;
    if (best.columns !== terminal.cols || best.rows !== terminal.rows) {
      resizeKeepingCursor(terminal, best.columns, best.rows);
    }
    terminal.scrollToBottom(); // the line being typed stays in view
  };
  fit(false);
  window.addEventListener("resize", () => fit());
  window.visualViewport?.addEventListener("resize", () => fit());
  window.visualViewport?.addEventListener("scroll", followVisualViewport);
  screen.orientation?.addEventListener("change", () => fit());
  return () => {
    if (pageSize() !== fittedTo) fit();
  };
}
