// Placing the fleet: refused entries, a line edited before Enter, and the
// question whether to keep the fleet.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  COMPUTER_PLACEMENT_MS,
  FLEET,
  GamePage,
  SHOT_PROMPT,
  useSiteAndBrowser,
} from "./harness.mjs";

const shared = useSiteAndBrowser();

test("places ten ships past refused entries, with a line mended by Backspace and Ctrl-U", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.page.evaluate(() => {
    window.bells = 0;
    new MutationObserver(() => {
      if (document.getElementById("terminal").classList.contains("bell")) window.bells += 1;
    }).observe(document.getElementById("terminal"), { attributes: true });
  });

  await game.typeLine("Z9");
  await game.waitForText("Le coordinate inserite contengono errori.");
  assert.equal(await game.page.evaluate(() => window.bells), 1, "the bell flashes once");

  await game.type("A7");
  await game.waitForRow((row) => row.endsWith("1ª nave: A7"), "A7 echoed");
  await game.press("Backspace");
  await game.waitForRow((row) => row.endsWith("1ª nave: A"), "A7 less its 7");
  await game.typeLine("1");
  await game.waitForText("mettere la 2ª ");
  assert.equal(await game.mark("A1"), "+");
  assert.equal(await game.mark("A7"), " ");

  await game.type("C3 C4");
  await game.press("Control+u");
  await game.waitForRow((row) => row.endsWith("2ª nave:"), "the line erased");
  await game.typeLine("a1");
  await game.waitForText("Impossibile inserire due o piu' navi nella stessa coordinata.");
  await game.typeLine("A2");
  await game.waitForText("mettere la 3ª ");

  for (const [k, cell] of FLEET.slice(2).entries()) {
    await game.typeLine(cell);
    await game.waitForText(k < 7 ? `mettere la ${k + 4}ª ` : "Va bene cosi'? [S/N]");
  }
  for (const cell of FLEET) assert.equal(await game.mark(cell), "+", cell);
  assert.equal(await game.mark("C3"), " ");
  assert.equal(await game.page.evaluate(() => window.bells), 2);
});

test("starts the placement over at N and goes to battle at S", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  for (const cell of FLEET) await game.typeLine(cell);
  await game.waitForText("Va bene cosi'? [S/N]");
  await game.typeLine("N");
  await game.waitForText("mettere la 1ª ");
  for (const cell of FLEET) assert.equal(await game.mark(cell), " ", cell);

  const other = FLEET.map((cell) => cell.replace("A", "C"));
  for (const cell of other) await game.typeLine(cell);
  await game.waitForText("Va bene cosi'? [S/N]");
  await game.typeLine("S");
  await game.waitForText("Computer sta scegliendo le posizioni delle navi.");
  await game.waitForText(SHOT_PROMPT, COMPUTER_PLACEMENT_MS);
  assert.equal(await game.mark("C1"), " ", "the battle screen shows shots, not ships");
});
