// The answer buttons: only those that answer the screen, each typing what a
// keyboard player would, by a click that leaves the terminal its focus or
// from the keyboard, and never in the board's way.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  END_TEXT,
  FINAL_PROMPT,
  FLEET,
  GamePage,
  PROFILES,
  SHOT_PROMPT,
  buildSettings,
  useSiteAndBrowser,
} from "./harness.mjs";

const settings = buildSettings();
const shared = useSiteAndBrowser();
const FLEET_LISTED = FLEET.join(" ");

// Whether the terminal has the focus.
function terminalFocused(game) {
  return game.page.evaluate(() => document.activeElement === globalThis.torleskTerminal.textarea);
}

// The texts and names of the buttons shown, once they are those named.
async function shown(game, texts) {
  return (await game.waitForButtons(texts)).map(({ text, name }) => [text, name]);
}

test("offers at each question only its answers, which type them when clicked", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  const size = await game.size();
  await game.waitForButtons([]); // the ship prompt takes a cell
  await game.placeFleet(FLEET);
  assert.deepEqual(await shown(game, ["S", "N"]), [
    ["S", "S, sì"],
    ["N", "N, no"],
  ]);
  await game.type("x"); // erased by the button
  await game.tapButton("N");
  await game.waitForText("mettere la 1ª ");
  await game.waitForButtons([]);
  assert.ok(await terminalFocused(game), "the terminal keeps the focus");

  await game.placeFleet(FLEET);
  await game.tapButton("S");
  await game.waitForButtons([]); // while the computer places its fleet
  await game.waitForText(SHOT_PROMPT, 30000);
  assert.deepEqual(await shown(game, ["NAVI", "ESC"]), [
    ["NAVI", "NAVI, le tue navi ancora a galla"],
    ["ESC", "ESC, esci dal gioco"],
  ]);
  await game.tapButton("NAVI");
  await game.waitForRow((row) => row === FLEET_LISTED, "the fleet listed");
  await game.waitForButtons(["NAVI", "ESC"]);
  await game.tapButton("ESC");
  await game.waitForText("Sicuro? [S/N]");
  await game.waitForButtons(["S", "N"]);
  await game.tapButton("N");
  await game.waitForRow(
    (row, y, rows) => rows.filter((text) => text).at(-1) === SHOT_PROMPT,
    "the shot prompt again",
  );
  await game.waitForButtons(["NAVI", "ESC"]);
  assert.ok(await terminalFocused(game), "the terminal keeps the focus");
  assert.deepEqual(await game.size(), size, "the terminal as it was");
  assert.deepEqual(await game.errors(), []);
});

test("reaches the buttons with Alt+Down, and presses them with Enter or Space", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  await game.placeFleet(FLEET);
  await game.waitForButtons(["S", "N"]);
  await game.press("Alt+ArrowDown");
  await game.press("Tab");
  assert.equal(await game.page.evaluate(() => document.activeElement.textContent), "N");
  await game.press("Enter");
  await game.waitForText("mettere la 1ª ");
  assert.ok(await terminalFocused(game), "the terminal has the focus back");

  await game.placeFleet(FLEET);
  await game.waitForButtons(["S", "N"]);
  await game.press("Alt+ArrowDown");
  assert.equal(await game.page.evaluate(() => document.activeElement.textContent), "S");
  await game.press(" ");
  await game.waitForText(SHOT_PROMPT, 30000);
  await game.typeLine("E5"); // the terminal takes keys again
  await game.waitForText("Tocca a Computer");
  assert.deepEqual(await game.errors(), []);
});

test("offers Invio at the end of a game and at the page's end text, each a new game's way", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  await game.startBattle(FLEET);
  await game.winBattle(settings);
  assert.deepEqual(await shown(game, ["Invio"]), [["Invio", "Invio, continua"]]);
  await game.tapButton("Invio");
  await game.waitForText(END_TEXT);
  await game.waitForButtons(["Invio"]);
  await game.tapButton("Invio");
  await game.waitForFirstPrompt();
  await game.waitForButtons([]);
  assert.ok(!(await game.rows()).some((row) => row.startsWith(FINAL_PROMPT)));
  assert.deepEqual(await game.errors(), []);
});
