// A tap or a click on a cell of the board names the cell ("B5"); anywhere
// else it gives the terminal the focus back. A cell's target is its whole
// box, from the middle of one wall to the middle of the next.
const TOP_BORDER = "  ╔═╦";
export const ROW_LETTERS = "ABCDEFGHI";

// The buffer line of the board's top border, the latest drawn, or -1.
export function boardTop(buffer) {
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

// `typeCell(cell)` answers whether the game took the cell. A tap with a
// finger on a cell leaves the focus where it is, so that no on-screen
// keyboard opens over the board.
export function listenForTaps(terminal, typeCell) {
  let touched = false;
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
      if (touched && cellAt(terminal, event)) {
        event.preventDefault();
        event.stopPropagation();
      }
    },
    true,
  );
  document.addEventListener("click", (event) => {
    const inTerminal = terminal.element.contains(event.target);
    if (inTerminal && (event.detail > 1 || terminal.hasSelection())) return; // a selection, not a click
    const cell = inTerminal && cellAt(terminal, event);
    if (cell && typeCell(cell) && touched) return;
    terminal.focus();
  });
}
