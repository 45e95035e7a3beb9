// A won game to its end: the result, the credits, the final wait that only
// Enter ends, and the next game on the same page.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  END_TEXT,
  FINAL_PROMPT,
  FLEET,
  GamePage,
  TITLE,
  buildSettings,
  useSiteAndBrowser,
} from "./harness.mjs";

const settings = buildSettings();

const shared = useSiteAndBrowser();

test("wins, waits for Enter alone, then plays a new game on the loaded page", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.startBattle(FLEET);
  await game.winBattle(settings);
  const rows = await game.rows();
  const result = rows.indexOf("Hai vinto!");
  assert.ok(result > 0, await game.screen());
  assert.deepEqual(rows.slice(result + 1, result + 6), [
    "",
    `Ideato e sviluppato da ${settings.creditsAuthor}. TORLESK.EXE v1.1.2 (C) Diritti riservati.`,
    `Visita il sito web degli autori: ${settings.creditsWeb}`,
    "",
    FINAL_PROMPT,
  ]);
  // The address is a link: a click opens it, as a new tab without an opener.
  await game.page.evaluate(() => {
    window.opened = [];
    window.open = (...args) => window.opened.push(args);
  });
  const link = rows[result + 3].indexOf(settings.creditsWeb) + 4;
  const at = await game.pointAt(result + 3, link);
  await game.page.hover(at.x - 1, at.y);
  await game.page.hover(at.x, at.y);
  await game.page.click(at.x, at.y);
  assert.deepEqual(await game.page.evaluate(() => window.opened), [
    [settings.creditsWeb, "_blank", "noopener"],
  ]);

  // From here on the page needs no server: the next game is a new instance
  // of the module it already holds.
  shared.site.offline = true;
  for (const key of [
    "ArrowUp",
    "F1",
    "Home",
    "a",
    "Escape",
    "Control+s",
    "Control+q",
    "Control+d",
  ]) {
    await game.press(key);
  }
  await game.page.wait(200);
  assert.equal((await game.rows())[result + 5], FINAL_PROMPT, "no key but Enter ends the wait");
  assert.equal(await game.lastRowStartingWith(END_TEXT), -1);

  await game.press("Enter");
  const end = await game.waitForRow((row) => row === END_TEXT, "the end text");
  assert.equal((await game.rows())[end - 1], FINAL_PROMPT, "the end text below the final prompt");
  await game.press("x");
  await game.press("Enter");
  await game.waitForText("mettere la 1ª ");
  assert.equal(await game.page.title(), TITLE);
  await game.startBattle(FLEET);
  await game.waitForMark("A1", " "); // the new game has no shots yet
  assert.deepEqual(await game.errors(), []);
});
