// A resize that keeps the cursor where the text goes: xterm.js rewraps the
// line being typed but leaves the cursor at its old column, so the next
// character would land cells away from the prompt.

// The text of the line that starts at buffer row `start`, over the rows it
// wraps onto.
function lineFrom(buffer, start) {
  let text = buffer.getLine(start).translateToString(false);
  for (let y = start + 1; buffer.getLine(y)?.isWrapped; ++y) {
    text += buffer.getLine(y).translateToString(false);
  }
  return text.trimEnd();
}

// The cursor's line: its text, and how many cells into it the cursor stands.
function cursorLine(terminal) {
  const buffer = terminal.buffer.active;
  const y = buffer.baseY + buffer.cursorY;
  let start = y;
  while (start > 0 && buffer.getLine(start)?.isWrapped) --start;
  return { text: lineFrom(buffer, start), offset: (y - start) * terminal.cols + buffer.cursorX };
}

// The row the last line with this text starts on, or -1.
function lastLineStart(buffer, text) {
  for (let y = buffer.length - 1; y >= 0; --y) {
    if (!buffer.getLine(y).isWrapped && lineFrom(buffer, y) === text) return y;
  }
  return -1;
}

// The cursor is put back by a write, after any the terminal has not yet
// parsed: at a read, the game has none pending.
export function resizeKeepingCursor(terminal, columns, rows) {
  const before = cursorLine(terminal);
  terminal.resize(columns, rows);
  if (!before.text) return;
  const buffer = terminal.buffer.active;
  const start = lastLineStart(buffer, before.text);
  if (start < 0) return;
  const row = start + Math.floor(before.offset / columns) - buffer.baseY;
  const column = before.offset % columns;
  if (row < 0 || row >= rows) return;
  if (row === buffer.cursorY && column === buffer.cursorX) return;
  terminal.write(`\x1b[${row + 1};${column + 1}H`);
}
