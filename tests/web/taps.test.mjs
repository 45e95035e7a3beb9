// Cells typed by tapping or clicking them on the board: a whole game on a
// phone with only the few keys that are no cell.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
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

// Where in a cell's box the taps land, in columns and rows from its mark:
// the box reaches halfway across each wall.
const TAP_SPOTS = [
  [0, 0],
  [0.9, 0.9],
  [-0.9, -0.9],
  [0.9, -0.9],
  [-0.9, 0.9],
];

test("plays a whole game on a phone by tapping cells, with keys only for S and the hidden command", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.phone);
  await game.type("zz"); // a tap erases what is typed first
  for (const [k, cell] of FLEET.entries()) {
    await game.tapCell(cell, TAP_SPOTS[k % TAP_SPOTS.length]);
    if (k < 9) await game.waitForText(`mettere la ${k + 2}ª `);
  }
  await game.waitForText("Va bene cosi'? [S/N]");
  for (const cell of FLEET) assert.equal(await game.mark(cell), "+", cell);
  await game.typeLine("S");
  await game.waitForText(SHOT_PROMPT, 30000);

  const ships = await game.computerShips(settings);
  for (const [k, ship] of ships.slice(0, 9).entries()) {
    await game.tapCell(ship, TAP_SPOTS[k % TAP_SPOTS.length]);
    await game.waitForMark(ship, "X");
    // A tap during the computer's turn types nothing: the next waits for the prompt.
    if (k < 8) await game.waitForText(SHOT_PROMPT);
  }
  await game.waitForText(FINAL_PROMPT);
  assert.deepEqual(await game.errors(), []);
});

test("types nothing at a key read or a tap beside the board, and a mouse selection is no click", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  await game.startBattle(FLEET);
  await game.typeLine(settings.hiddenWord);
  await game.page.wait(100);
  await game.tapCell("C3"); // the game reads keys, not a line
  const [first, ...rest] = settings.hiddenKeys;
  await game.press(String.fromCharCode(first));
  for (const code of rest) await game.press(String.fromCharCode(code));
  await game.waitForRow((row) => /^[A-I][1-9]( [A-I][1-9]){9}$/.test(row), "the computer's ships");
  await game.tapCell("C9", [3, 0]); // beside the board

  const from = await game.cellBox("D2");
  const to = await game.cellBox("D6");
  await game.page.drag(
    { x: from.left + 2, y: from.top + 4 },
    { x: to.right - 2, y: to.top + 4 },
    5,
  );
  await game.page.wait(200);
  assert.equal(await game.mark("D2"), " ");
  assert.equal(await game.mark("D6"), " ");
  const rows = await game.rows();
  assert.equal(rows.at(await game.lastRowStartingWith("ria (inserisci")), SHOT_PROMPT.trimEnd());
  assert.deepEqual(await game.errors(), []);
});
