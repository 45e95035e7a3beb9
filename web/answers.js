// Buttons for the answers the screen asks for, each typing what a keyboard
// player would type: for a player with no keyboard, or none in view.
import { onQuestion } from "./questions.js";

const KILL_LINE = "\x15"; // what is typed so far is erased first, as by a tap on a cell

// The visible text is what the button types, Enter alone being "Invio".
const ANSWERS = [
  { text: "S", label: "S, sì", question: "yes-no" },
  { text: "N", label: "N, no", question: "yes-no" },
  { text: "NAVI", label: "NAVI, le tue navi ancora a galla", question: "shot" },
  { text: "ESC", label: "ESC, esci dal gioco", question: "shot" },
  { text: "Invio", label: "Invio, continua", question: "enter" },
];

// What a button types: at a key read, or for Enter alone, just Enter.
function typedBy(answer, reads) {
  if (reads === "key" || answer.question === "enter") return "\r";
  return `${KILL_LINE}${answer.text}\r`;
}

// Alt+Down reaches the first button shown, from the terminal or anywhere;
// Tab stays the game's. A button pressed from the keyboard gives the
// terminal its focus back.
function reachFromKeyboard(buttons) {
  window.addEventListener(
    "keydown",
    (event) => {
      if (!event.altKey || event.key !== "ArrowDown") return;
      const shown = buttons.find((button) => !button.hidden);
      if (!shown) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      shown.focus();
    },
    true,
  );
}

// `type(text)` hands the terminal's input to the game. Call before the
// page's keys are set up, so that Alt+Down is the buttons' first.
export function offerAnswers(terminal, type) {
  const row = document.getElementById("answers");
  let reads = null;
  const buttons = ANSWERS.map((answer) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = answer.text;
    button.setAttribute("aria-label", answer.label);
    button.hidden = true;
    button.addEventListener("click", () => {
      if (button.hidden) return;
      const fromKeyboard = document.activeElement === button;
      type(typedBy(answer, reads));
      if (fromKeyboard) terminal.focus();
    });
    row.append(button);
    return button;
  });
  // A press leaves the focus where it is, so no on-screen keyboard opens.
  row.addEventListener("mousedown", (event) => event.preventDefault());
  onQuestion((question) => {
    reads = question?.reads ?? null;
    for (const [k, answer] of ANSWERS.entries()) {
      buttons[k].hidden = answer.question !== question?.name;
    }
  });
  reachFromKeyboard(buttons);
}
