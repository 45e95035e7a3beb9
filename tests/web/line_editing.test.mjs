// What the console does as a terminal's kernel would: Ctrl-D and Ctrl-C, and
// keys typed while the game is busy, echoed at once and kept for the next read.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  COMPUTER_PLACEMENT_MS,
  END_TEXT,
  FLEET,
  GamePage,
  SHOT_PROMPT,
  useSiteAndBrowser,
} from "./harness.mjs";

const shared = useSiteAndBrowser();

async function placeFleet(game) {
  for (const cell of FLEET) await game.typeLine(cell);
  await game.waitForText("Va bene cosi'? [S/N]");
}

// xterm.js's screen-reader mode comes on a task after the first screen; a
// character typed before it, with no key of its own, was typed twice.
test("types a character that comes with no key once, before the screen reader's mode", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.waitForText("1ª nave:");
  await game.page.evaluate(() => (globalThis.torleskTerminal.options.screenReaderMode = false));
  await game.type("è");
  await game.typeLine("1");
  await game.waitForText("Le coordinate inserite contengono errori.");
  const prompt = (await game.rows()).find((row) => row.includes("1ª nave: è"));
  assert.equal(prompt, "Inserisci le coordinate in cui ci vuoi mettere la 1ª nave: è1");
});

test("erases a character of two bytes whole with Backspace", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.type("è");
  await game.waitForRow((row) => row.endsWith("1ª nave: è"), "è echoed");
  await game.press("Backspace");
  await game.typeLine("A1");
  await game.waitForText("mettere la 2ª ");
  assert.equal(await game.mark("A1"), "+");
});

test("takes Tab between two words as a terminal does: B2 is placed, C3 dropped with the line", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.type("B2");
  await game.press("Tab");
  await game.typeLine("C3");
  await game.waitForText("mettere la 2ª ");
  assert.equal(await game.mark("B2"), "+");
  assert.equal(await game.mark("C3"), " ");
});

test("hands the line over at Ctrl-D, and ends the input at Ctrl-D on an empty line", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.type("A");
  await game.press("Control+d");
  await game.page.wait(200);
  assert.equal(await game.lastRowStartingWith(END_TEXT), -1, "a typed line holds the input open");
  await game.typeLine("1"); // the word goes on past the handed-over "A", as on a terminal
  await game.waitForText("mettere la 2ª ");
  assert.equal(await game.mark("A1"), "+");
  await game.press("Control+d");
  const end = await game.waitForRow((row) => row === END_TEXT, "the end text");
  assert.equal(
    (await game.rows())[end - 1],
    "Inserisci le coordinate in cui ci vuoi mettere la 2ª nave:",
  );
  await game.press("Enter");
  await game.waitForRow((row, y) => row.startsWith("Inserisci") && y === 21, "a new game");
});

test("ends the run at Ctrl-C, even while the computer pauses", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await placeFleet(game);
  await game.typeLine("S");
  await game.waitForText("E' alla nave numero");
  await game.press("Control+c");
  const end = await game.waitForRow((row) => row === END_TEXT, "the end text");
  assert.match((await game.rows())[end - 1], /^E' alla nave numero \d+\^C$/);
  await game.page.wait(1500);
  assert.equal(await game.lastRowStartingWith(SHOT_PROMPT), -1, "the game stays ended");
  await game.press("Enter");
  await game.waitForText("mettere la 1ª ");
  assert.deepEqual(await game.errors(), []);
});

test("echoes a shot typed while the computer places its fleet and fires it at the prompt", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await placeFleet(game);
  const placing = await game.watchForRow(/^E' alla nave numero \d+$/, "the computer placing");
  await game.typeLine("S");
  await placing();
  const echoed = await game.watchForRow(/^E' alla nave numero \d+E5$/, "E5 echoed in the pause");
  await game.type("E5");
  const rows = await echoed();
  assert.ok(!rows.some((row) => row.startsWith(SHOT_PROMPT)), "the computer is still placing");
  await game.press("Enter");
  await game.waitForRow(
    (row) => /^Hai (colpito!|fatto acqua)$/.test(row),
    "the shot",
    COMPUTER_PLACEMENT_MS,
  );
  assert.match(await game.mark("E5"), /^[XO]$/);
});
