// The battle: shots drawn as X and O with the computer's reply, the two
// listings, and quitting with its confirmation.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  END_TEXT,
  FLEET,
  GamePage,
  SHOT_PROMPT,
  buildSettings,
  useSiteAndBrowser,
} from "./harness.mjs";

const settings = buildSettings();
const COMPUTER_REPLY =
  /^Tocca a Computer \. \. \. {2}Computer ha (fatto acqua!|colpito \(([A-I][1-9])\))$/;

const shared = useSiteAndBrowser();

// The computer's reply to the latest shot: the cell it hit, or null for water.
async function computerReply(game) {
  const row = await game.waitForRow((text) => COMPUTER_REPLY.test(text), "the computer's reply");
  return COMPUTER_REPLY.exec((await game.rows())[row])[2] ?? null;
}

test("draws hits and misses, answers with the computer's shot and lists both fleets", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.startBattle(FLEET);
  const computerShips = await game.computerShips(settings);
  assert.equal(computerShips.length, 10);
  assert.equal(new Set(computerShips).size, 10);

  const hit = computerShips[0];
  await game.typeLine(hit);
  await game.waitForMark(hit, "X");
  await game.waitForText("Hai colpito!");
  const sunk = [await computerReply(game)];

  const water = ["A", "B", "C", "D", "E", "F", "G", "H", "I"]
    .flatMap((letter) => [1, 2, 3, 4, 5, 6, 7, 8, 9].map((digit) => `${letter}${digit}`))
    .find((cell) => !computerShips.includes(cell));
  await game.typeLine(water.toLowerCase());
  await game.waitForMark(water, "O");
  assert.equal(await game.mark(hit), "X", "the earlier shot stays drawn");
  await game.waitForText("Hai fatto acqua");
  sunk.push(await computerReply(game));

  await game.typeLine("navi");
  const afloat = FLEET.filter((cell) => !sunk.includes(cell));
  await game.waitForRow((row) => row === afloat.join(" "), `the ships afloat, ${afloat}`);
  const keysInOneBurst = String.fromCharCode(...settings.hiddenKeys);
  assert.deepEqual(await game.computerShips(settings, keysInOneBurst), computerShips.slice(1));
  assert.deepEqual(await game.errors(), []);
});

test("quits after a confirmation, then starts a new game at Enter with nothing fetched", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.startBattle(FLEET);
  await game.typeLine("esc");
  await game.waitForText("Sicuro? [S/N]");
  await game.typeLine("N");
  await game.waitForRow((row, y) => row.startsWith(SHOT_PROMPT) && y > 25, "the shot prompt again");
  await game.typeLine("ESC");
  await game.waitForRow((row, y) => row === "Sicuro? [S/N]" && y > 25, "the question again");
  await game.typeLine("S");
  const end = await game.waitForRow((row) => row === END_TEXT, "the end text on a row of its own");
  assert.equal((await game.rows())[end - 1], "Sicuro? [S/N] S");

  const fetched = shared.site.requests.length;
  await game.press("Enter");
  await game.waitForText("mettere la 1ª ");
  await game.typeLine("B2");
  await game.waitForText("mettere la 2ª ");
  assert.equal(await game.mark("B2"), "+");
  assert.equal(await game.mark("A1"), " ", "nothing of the last game stays");
  assert.equal(shared.site.requests.length, fetched);
});
