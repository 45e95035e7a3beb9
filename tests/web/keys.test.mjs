// Keys without a character of their own reach the game as the two codes of
// the Windows console, read from a site built with an arrow key and Escape
// as the hidden command's keys (make test-web builds it).
import assert from "node:assert/strict";
import path from "node:path";
import { after, afterEach, before, test } from "node:test";
import { FLEET, GamePage, buildSettings, launchBrowser, serveSite } from "./harness.mjs";

const BUILD_DIR = process.env.TORLESK_WEB_KEYS_BUILD_DIR;
const skip = !BUILD_DIR && "needs TORLESK_WEB_KEYS_BUILD_DIR, the second site of make test-web";

let site;
let browser;
let settings;
before(async () => {
  if (skip) return;
  settings = buildSettings(BUILD_DIR);
  assert.deepEqual(settings.hiddenKeys, [224, 72, 27], "the up arrow (0xE0 72), then Escape");
  site = await serveSite(path.join(path.resolve(BUILD_DIR), "site"));
  browser = await launchBrowser();
});
afterEach(() => browser?.closePages());
after(async () => {
  await browser?.close();
  await site?.close();
});

test("takes the up arrow as 0xE0 72 and Escape alone as 27, but not Home", { skip }, async () => {
  const game = await GamePage.open(browser, site);
  await game.startBattle(FLEET);
  await game.typeLine(settings.hiddenWord);
  for (const key of ["Home", "Escape"]) await game.press(key);
  await game.waitForRow((row, y) => row.startsWith("ria (inserisci") && y > 22, "the prompt again");
  const listing = /^[A-I][1-9]( [A-I][1-9])*$/;
  assert.ok(!(await game.rows()).some((row) => listing.test(row)), "no listing after Home");

  const ships = await game.computerShips(settings, ["ArrowUp", "Escape"]);
  assert.equal(ships.length, 10);
  assert.deepEqual(await game.errors(), []);
});
