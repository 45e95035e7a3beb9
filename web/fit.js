// Sizes the terminal to the page's visible area: as many columns as fit, at
// most 80, and as many rows, at the largest font that still holds a whole
// shot screen. What is smaller than the board the game itself refuses.
import { FitAddon } from "./addon-fit.js";

const MAX_COLUMNS = 80;
export const LARGEST_FONT_PX = 16;
// Firefox sets 12 px type in 15 px rows, one fewer than a phone held
// sideways needs: 11 px gives it the rows Chromium and WebKit have at 12.
const SMALLEST_FONT_PX = 11;

// A shot screen: the board's 20 rows, then the lines below it (the shot and
// its announcement, the computer's reply, the two-line prompt with a shot
// typed) by their lengths, each taking more rows where the terminal wraps it.
const BOARD_ROWS = 20;
const SHOT_SCREEN_LINES = [0, 15, 0, 48, 0, 79, 78];

export function rowsForShotScreen(columns) {
  const wrapped = (length) => Math.max(1, Math.ceil(length / columns));
  return SHOT_SCREEN_LINES.reduce((rows, length) => rows + wrapped(length), BOARD_ROWS);
}

// The page follows the visual viewport, which an on-screen keyboard shrinks.
function followVisualViewport() {
  const view = window.visualViewport;
  if (!view) return;
  document.body.style.top = `${view.offsetTop}px`;
  document.body.style.height = `${view.height}px`;
}

export function fitToPage(terminal) {
  const fitAddon = new FitAddon();
  terminal.loadAddon(fitAddon);
  const fit = () => {
    followVisualViewport();
    for (let size = LARGEST_FONT_PX; size >= SMALLEST_FONT_PX; --size) {
      terminal.options.fontSize = size;
      const proposed = fitAddon.proposeDimensions();
      if (!proposed) return;
      const columns = Math.min(MAX_COLUMNS, proposed.cols);
      if (proposed.rows >= rowsForShotScreen(columns) || size === SMALLEST_FONT_PX) {
        if (columns !== terminal.cols || proposed.rows !== terminal.rows) {
          terminal.resize(columns, proposed.rows);
        }
        break;
      }
    }
    terminal.scrollToBottom(); // the line being typed stays in view
  };
  fit();
  window.addEventListener("resize", fit);
  window.visualViewport?.addEventListener("resize", fit);
  window.visualViewport?.addEventListener("scroll", followVisualViewport);
  screen.orientation?.addEventListener("change", fit);
}
