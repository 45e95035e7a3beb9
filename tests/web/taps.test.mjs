// Cells typed by tapping or clicking them on the board, and the answers by
// their buttons: a whole game on a phone with no key.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  COMPUTER_PLACEMENT_MS,
  END_TEXT,
  FINAL_PROMPT,
  FLEET,
  GamePage,
  PROFILES,
  SHOT_PROMPT,
  buildSettings,
  lacks,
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

// Keeps, in the page, every key event and every tap that leaves the focus
// in a text input.
function watchKeysAndFocus() {
  window.torleskKeyEvents = [];
  window.torleskFocusedInputs = [];
  for (const type of ["keydown", "keyup", "beforeinput"]) {
    document.addEventListener(type, () => window.torleskKeyEvents.push(type), true);
  }
  document.addEventListener("click", () =>
    setTimeout(() => {
      const focused = document.activeElement;
      if (focused?.matches("input, textarea")) window.torleskFocusedInputs.push(focused.tagName);
    }),
  );
}

const ALL_CELLS = [..."ABCDEFGHI"].flatMap((row) => [..."123456789"].map((d) => `${row}${d}`));

test(
  "plays a whole game on a phone by taps on cells and buttons alone",
  { skip: lacks("touch") },
  async () => {
    const game = await GamePage.open(shared.browser, shared.site, PROFILES.phone);
    await game.page.evaluate(watchKeysAndFocus);
    for (const [k, cell] of FLEET.entries()) {
      await game.tapCell(cell, TAP_SPOTS[k % TAP_SPOTS.length]);
      if (k < 9) await game.waitForText(`mettere la ${k + 2}ª `);
    }
    await game.waitForText("Va bene cosi'? [S/N]");
    for (const cell of FLEET) assert.equal(await game.mark(cell), "+", cell);
    await game.waitForButtons(["S", "N"]);
    await game.tapButton("S");
    await game.waitForText(SHOT_PROMPT, COMPUTER_PLACEMENT_MS);

    // Every cell in turn, each once the shot prompt is back, until one side wins.
    for (const [k, cell] of ALL_CELLS.entries()) {
      await game.waitForButtons(["NAVI", "ESC"]);
      await game.tapCell(cell, TAP_SPOTS[k % TAP_SPOTS.length]);
      const shot = (rows) =>
        "XO".includes(rows[2 * (cell.charCodeAt(0) - 64)][2 * Number(cell[1]) + 1]);
      await game.waitForRow(
        (row, y, rows) => shot(rows) && (row === SHOT_PROMPT || row.startsWith(FINAL_PROMPT)),
        `${cell} shot, then the next prompt`,
      );
      if ((await game.lastRowStartingWith(FINAL_PROMPT)) >= 0) break;
    }
    await game.waitForText(FINAL_PROMPT);
    await game.waitForButtons(["Invio"]);
    await game.tapButton("Invio");
    await game.waitForText(END_TEXT);
    await game.waitForButtons(["Invio"]);
    await game.tapButton("Invio");
    await game.waitForFirstPrompt();
    await game.waitForButtons([]);
    assert.deepEqual(
      await game.page.evaluate(() => [window.torleskKeyEvents, window.torleskFocusedInputs]),
      [[], []],
    );
    assert.deepEqual(await game.errors(), []);
  },
);

test("counts a tap on a neighbouring cell 150 ms after the first", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.phone);
  await game.tapCell("E4");
  await game.page.wait(150);
  await game.tapCell("E5");
  await game.waitForText("mettere la 3ª ");
  assert.deepEqual([await game.mark("E4"), await game.mark("E5")], ["+", "+"]);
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
