// What the screen asks now, told apart by the ending of the line the game
// (or the page) has just written, and what it reads for the answer: a line,
// a key, or nothing. Buttons, taps and the screen reader's words follow it.
const QUESTIONS = [
  { name: "ship", reads: "line", ending: "nave: " },
  { name: "yes-no", reads: "line", ending: "[S/N] " },
  { name: "shot", reads: "line", ending: "navi rimaste): " },
  { name: "enter", reads: "key", ending: "Premi Invio per uscire . . . " },
  { name: "enter", reads: "key", ending: "Premi Invio per giocarne un'altra." },
];

// The text from the start of the cursor's line, the rows it wraps from
// included, up to the cursor.
export function textBeforeCursor(terminal) {
  const buffer = terminal.buffer.active;
  let y = buffer.baseY + buffer.cursorY;
  let text = buffer.getLine(y)?.translateToString(false, 0, buffer.cursorX) ?? "";
  while (y > 0 && buffer.getLine(y)?.isWrapped) {
    text = buffer.getLine(--y).translateToString(false) + text;
  }
  return text;
}

// The question on the screen for what is read now, or null. A trailing blank
// may sit in a wrap the terminal still holds back, so blanks do not count.
function questionOn(terminal, reads) {
  if (!reads) return null;
  const text = textBeforeCursor(terminal).trimEnd();
  const asked = QUESTIONS.find((q) => q.reads === reads && text.endsWith(q.ending.trimEnd()));
  return asked ? { name: asked.name, reads } : { name: null, reads };
}

const listeners = [];

// `listener(question)` hears of every change of what is read, once the
// terminal has parsed what came before it; `question` is null while nothing
// is read.
export function onQuestion(listener) {
  listeners.push(listener);
}

let told = 0;
export function tellReads(terminal, reads) {
  const turn = ++told;
  terminal.write("", () => {
    if (turn !== told) return; // overtaken by a later change
    const question = questionOn(terminal, reads);
    for (const listener of listeners) listener(question);
  });
}
