// What a screen reader gives the player: the game's words of each turn in a
// polite live region, the board as a table, and the input named by the
// question asked. All of it is read from the terminal's buffer as it is
// drawn; xterm.js's own copy of the rows, box characters and all, is hidden.
import { onQuestion } from "./questions.js";
import { ROW_LETTERS, boardTop } from "./taps.js";

// The game writes from the row below the board's bottom border on: 19 lines
// below its top border, which is the screen's second row.
const LINES_TO_BELOW_BOARD = 19;
const BOX_CHARACTERS = /\s*[\u2500-\u257f]+\s*/g;
const BROKEN_WORD = /\p{L}-$/u;
const MARKS = { "": "vuota", "+": "una tua nave", X: "colpito", O: "acqua" };
const CAPTION = "Il campo: righe da A a I, colonne da 1 a 9";

// The buffer's lines from line `from` on, each line the terminal wrapped
// taken as one.
function linesFrom(buffer, from) {
  while (buffer.getLine(from)?.isWrapped) ++from; // the rest of a line read before
  const lines = [];
  for (let y = from; y < buffer.length; ++y) {
    const line = buffer.getLine(y);
    const text = line.translateToString(!buffer.getLine(y + 1)?.isWrapped);
    if (line.isWrapped) lines[lines.length - 1] += text;
    else lines.push(text);
  }
  return lines;
}

// The lines as they are read aloud: no box characters and no blank lines,
// and a word that a line's end breaks with a hyphen whole again.
function spoken(lines) {
  const said = [];
  let broken = false;
  for (const line of lines) {
    const text = line.replace(BOX_CHARACTERS, " ").trim();
    if (text && broken) said[said.length - 1] = said.at(-1).slice(0, -1) + text;
    else if (text) said.push(text);
    broken = Boolean(text) && BROKEN_WORD.test(said.at(-1));
  }
  return said;
}

function belowBoard(buffer) {
  const top = boardTop(buffer);
  return top < 0 ? 0 : top + LINES_TO_BELOW_BOARD;
}

function headerCell(scope, text) {
  const th = document.createElement("th");
  th.scope = scope;
  th.textContent = text;
  return th;
}

function createTable() {
  const table = document.createElement("table");
  table.className = "unseen";
  table.createCaption().textContent = CAPTION;
  const header = table.createTHead().insertRow();
  header.insertCell();
  for (let digit = 1; digit <= 9; ++digit) header.append(headerCell("col", digit));
  const body = table.createTBody();
  for (const letter of ROW_LETTERS) {
    const row = body.insertRow();
    row.append(headerCell("row", letter));
    for (let digit = 1; digit <= 9; ++digit) row.insertCell().textContent = MARKS[""];
  }
  return table;
}

// The marks of the latest board drawn into the table's cells: row n's on the
// line 2n - 1 below the top border, digit d's in column 2d + 1.
function copyBoard(buffer, table) {
  const top = boardTop(buffer);
  if (top < 0) return;
  [...table.tBodies[0].rows].forEach((row, n) => {
    const line = buffer.getLine(top + 2 * n + 1);
    for (let d = 1; d <= 9; ++d) {
      const mark = line?.translateToString(false, 2 * d + 1, 2 * d + 2).trim() ?? "";
      const text = MARKS[mark] ?? mark;
      const cell = row.cells[d];
      if (cell.textContent !== text) cell.textContent = text;
    }
  });
}

// What the game has written below the board since the question answered
// last. A cleared screen would take it away, as it does the computer's
// progress line, so it is kept from there until the next question.
class Unread {
  constructor(terminal) {
    this.terminal = terminal;
    this.kept = [];
    this.answered = null; // a marker on the line of the question answered last
    terminal.parser.registerCsiHandler({ final: "J" }, (params) => this.cleared(params[0]));
  }

  since() {
    const buffer = this.terminal.buffer.active;
    const after = this.answered && !this.answered.isDisposed ? this.answered.line + 1 : 0;
    return spoken(linesFrom(buffer, Math.max(after, belowBoard(buffer))));
  }

  cleared(mode) {
    if (mode === 2 && boardTop(this.terminal.buffer.active) >= 0) this.kept.push(...this.since());
    this.answered?.dispose();
    this.answered = null;
    return false; // the terminal clears the screen all the same
  }

  // The lines, read once: called at a question, whose line is then answered.
  take() {
    const lines = [...this.kept, ...this.since()];
    this.kept = [];
    this.answered?.dispose();
    this.answered = this.terminal.registerMarker(0);
    return lines;
  }
}

// The question asked: the last line the game wrote, whole.
function questionAsked(buffer) {
  return spoken(linesFrom(buffer, belowBoard(buffer))).at(-1);
}

// New paragraphs, which a screen reader reads even when their words are
// those of the turn before.
function say(region, lines) {
  if (!lines.length) return;
  const paragraphs = lines.map((text) =>
    Object.assign(document.createElement("p"), { textContent: text }),
  );
  region.replaceChildren(...paragraphs);
}

function createRegion() {
  const region = document.createElement("div");
  region.className = "unseen";
  region.setAttribute("role", "log");
  region.setAttribute("aria-live", "polite");
  return region;
}

// xterm.js's own rows read box characters: assistive technology hears the
// region and the table instead. Call once its screen-reader mode is on.
export function hideTerminalRows(terminal) {
  terminal.element.querySelector(".xterm-accessibility")?.setAttribute("aria-hidden", "true");
}

// Call once the terminal is open.
export function readAloud(terminal) {
  const region = createRegion();
  document.body.append(region);
  let table = null; // made at the first question, so as to take nothing from the first screen
  const input = terminal.textarea;
  const unnamed = input.getAttribute("aria-label");
  const unread = new Unread(terminal);
  const update = (question) => {
    const buffer = terminal.buffer.active;
    input.setAttribute("aria-label", (question?.name && questionAsked(buffer)) || unnamed);
    if (!question) return;
    say(region, unread.take());
    table ??= document.body.appendChild(createTable());
    copyBoard(buffer, table);
  };
  onQuestion((question) => afterFrame(() => update(question)));
}

// Once the frame that draws what came before is painted, so as to take
// nothing from drawing the screen.
function afterFrame(callback) {
  requestAnimationFrame(() => setTimeout(callback));
}
