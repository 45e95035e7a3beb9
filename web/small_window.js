// What to do about the game's notice of a window too small for the board,
// said in a line of the page's own while the notice shows.
import { textBeforeCursor } from "./questions.js";
import { touchScreen } from "./taps.js";

const NOTICE = "La finestra e' troppo piccola: servono almeno 37 colonne e 21 righe.";
const ON_TOUCH = "Chiudi la tastiera o gira il telefono: al campo serve più spazio.";
const ELSEWHERE = "Allarga la finestra: al campo serve più spazio.";

export function adviseOnSmallWindow(terminal) {
  const advice = document.getElementById("advice");
  advice.textContent = touchScreen() ? ON_TOUCH : ELSEWHERE;
  const advise = () => {
    advice.hidden = !textBeforeCursor(terminal).endsWith(NOTICE);
  };
  advise(); // the game's first screen may be the notice already
  terminal.onWriteParsed(advise);
}
