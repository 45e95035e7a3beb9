// A tap or a click on a cell of the board names the cell ("B5"); anywhere
// else it gives the terminal the focus back. A cell's target is its whole
// box, from the middle of one wall to the middle of the next.
const TOP_BORDER = "  ╔═╦";
const ROW_LETTERS = "ABCDEFGHI";

// The buffer line of the board's top border, the latest drawn, or -1.
function boardTop(buffer) {
  for (let y = buffer.length - 1; y >= 0; --y) {
    if (buffer.getLine(y)?.translateToString(true).startsWith(TOP_BORDER)) return y;
  }
  return -1;
}

function cellAt(terminal, event) {
  const box = terminal.element.querySelector(".xterm-screen").getBoundingClientRect();
  if (!box.width || !box.height) return null;
  const buffer = terminal.buffer.active;
  const column = ((event.clientX - box.left) / box.width) * terminal.cols;
  const line = ((event.clientY - box.top) / box.height) * terminal.rows + buffer.viewportY;
  const top = boardTop(buffer);
  if (top < 0) return null;
  // Row n's letter is on line top + 2n - 1 and cell d's mark in column 2d + 1.
  const row = Math.floor((line - top + 1.5) / 2);
  const digit = Math.floor((column - 0.5) / 2);
  if (row < 1 || row > 9 || digit < 1 || digit > 9) return null;
  return `${ROW_LETTERS[row - 1]}${digit}`;
}

// Whether the page is played on a touch screen, where the focus would open
// an on-screen keyboard.
export function touchScreen() {
  return navigator.maxTouchPoints > 0;
}

// `readsLine()` says whether the game reads a line now, and `typeCell(cell)`
// types a cell there. A finger's tap leaves the focus where it is unless it
// lands beside the board while a line is read, so that no on-screen keyboard
// opens over the board; a mouse click gives the terminal the focus.
export function listenForTaps(terminal, { readsLine, typeCell }) {
  let touched = false;
  // A second click on the same cell, which makes a double click's selection.
  let lastCell = null;
  let sameCellAgain = false;
  document.addEventListener(
    "pointerdown",
    (event) => {
      touched = event.pointerType === "touch";
    },
    true,
  );
  terminal.element.addEventListener(
    "mousedown",
    (event) => {
      const cell = cellAt(terminal, event);
      sameCellAgain = event.detail > 1 && cell !== null && cell === lastCell;
      lastCell = cell;
      // A finger gives no focus here; a quick click on another cell selects no word.
      const keepFocus = touched && (cell || !readsLine());
      const quickOnAnother = cell && event.detail > 1 && !sameCellAgain;
      if (keepFocus || quickOnAnother) {
        event.preventDefault();
        event.stopPropagation();
      }
    },
    true,
  );
  document.addEventListener("click", (event) => {
    if (event.target.closest?.("button")) return; // the button's own
    const inTerminal = terminal.element.contains(event.target);
    if (inTerminal && (sameCellAgain || terminal.hasSelection())) return; // a selection
    if (touched && !readsLine()) return;
    const cell = inTerminal && cellAt(terminal, event);
    if (cell && readsLine()) {
      typeCell(cell);
      if (touched) return;
    }
    terminal.focus();
  });
}
