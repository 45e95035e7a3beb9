// What a browser's user expects around the terminal: copy and paste, the
// focus back after a click or a key, the leave confirmation while a game is
// under way, and the credits' web address as a link.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  END_TEXT,
  FLEET,
  GamePage,
  PROFILES,
  buildSettings,
  lacks,
  useSiteAndBrowser,
} from "./harness.mjs";

const settings = buildSettings();
const shared = useSiteAndBrowser();
const FIRST_PROMPT_ROW = 21;

async function selectWithMouse(game, row, fromColumn, toColumn) {
  const from = await game.characterBox(row, fromColumn);
  const to = await game.characterBox(row, toColumn);
  await game.page.drag(
    { x: from.left + 1, y: (from.top + from.bottom) / 2 },
    { x: to.right - 1, y: (to.top + to.bottom) / 2 },
  );
}

test("selects with the mouse and sends the game nothing at Ctrl+C over a selection", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  await selectWithMouse(game, FIRST_PROMPT_ROW, 0, 8);
  await game.press("Control+c");
  await game.page.wait(100);
  assert.equal(
    await game.page.evaluate(() => globalThis.torleskTerminal.getSelection()),
    "Inserisci",
  );
  assert.equal((await game.rows())[FIRST_PROMPT_ROW].endsWith("1ª nave:"), true, "no ^C");
  await game.typeLine("B3");
  await game.waitForText("mettere la 2ª ");
  assert.equal(await game.mark("B3"), "+");
  assert.equal(await game.lastRowStartingWith(END_TEXT), -1);
});

const clipboard = { skip: lacks("clipboard") };
test("copies a selection at Ctrl+C to the clipboard, and pastes at Ctrl+V", clipboard, async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  await game.page.context.grantPermissions(["clipboard-read", "clipboard-write"]);
  await selectWithMouse(game, FIRST_PROMPT_ROW, 0, 8);
  await game.press("Control+c");
  assert.equal(await game.page.evaluate(() => navigator.clipboard.readText()), "Inserisci");
  await game.page.wait(100);
  assert.equal((await game.rows())[FIRST_PROMPT_ROW].endsWith("1ª nave:"), true, "no ^C");

  await game.page.evaluate(() => navigator.clipboard.writeText("B3"));
  await game.press("Control+v");
  await game.waitForRow((row) => row.endsWith("1ª nave: B3"), "the pasted cell");
  await game.press("Enter");
  await game.waitForText("mettere la 2ª ");
  assert.equal(await game.mark("B3"), "+");
  assert.equal(await game.lastRowStartingWith(END_TEXT), -1);
  assert.deepEqual(await game.errors(), []);
});

test("takes keys again after a click on the margin, or after the focus went elsewhere", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  await game.page.click(20, 400);
  await game.typeLine("C4");
  await game.waitForText("mettere la 2ª ");
  await game.page.evaluate(() => document.activeElement.blur());
  await game.typeLine("D5");
  await game.waitForText("mettere la 3ª ");
  assert.equal(await game.mark("C4"), "+");
  assert.equal(await game.mark("D5"), "+");
});

// Closes the page as the browser would, answering no to a confirmation;
// the kinds of dialogs it showed.
async function tryToLeave(page) {
  const dialogs = [];
  const answer = (dialog) => {
    dialogs.push(dialog.type());
    dialog.dismiss();
  };
  page.on("dialog", answer);
  const closed = page.waitForEvent("close").then(() => true);
  await page.close({ runBeforeUnload: true });
  const left = await Promise.race([
    closed,
    page.waitForTimeout(1000).then(
      () => false,
      () => true,
    ),
  ]);
  page.off("dialog", answer);
  return { dialogs, left };
}

// Whether the page asks to stay when it is about to be left.
function asksToStay(game) {
  return game.page.evaluate(() => {
    const leaving = new Event("beforeunload", { cancelable: true });
    window.dispatchEvent(leaving);
    return leaving.defaultPrevented;
  });
}

test("wants the leave confirmation only while a game is under way", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  assert.equal(await asksToStay(game), false, "before any key");
  await game.typeLine("A1");
  await game.waitForText("mettere la 2ª ");
  assert.equal(await asksToStay(game), true, "under way");
  await game.press("Control+c");
  await game.waitForRow((row) => row === END_TEXT, "the end text");
  assert.equal(await asksToStay(game), false, "at the end text");
});

test("asks before leaving only while a game is under way", { skip: lacks("dialogs") }, async () => {
  const fresh = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  assert.deepEqual(
    await tryToLeave(fresh.page.playwright),
    { dialogs: [], left: true },
    "before any key",
  );

  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  await game.typeLine("A1");
  await game.waitForText("mettere la 2ª ");
  assert.deepEqual(await tryToLeave(game.page.playwright), {
    dialogs: ["beforeunload"],
    left: false,
  });
  await game.press("Control+c");
  await game.waitForRow((row) => row === END_TEXT, "the end text");
  assert.deepEqual(
    await tryToLeave(game.page.playwright),
    { dialogs: [], left: true },
    "at the end text",
  );
});

test(
  "opens the credits' web address in a new tab without an opener",
  { skip: lacks("devtools") },
  async () => {
    const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
    const context = game.page.context;
    await context.route(`${settings.creditsWeb}/**`, (route) =>
      route.fulfill({ contentType: "text/html", body: "<title>autori</title>" }),
    );
    await game.startBattle(FLEET);
    await game.winBattle(settings);
    const rows = await game.rows();
    const row = rows.findIndex((text) => text.startsWith("Visita il sito web degli autori: "));
    const box = await game.characterBox(row, rows[row].indexOf(settings.creditsWeb) + 4);
    const opened = context.waitForEvent("page");
    await game.page.hover(box.left + 1, box.top + 2);
    await game.page.hover(box.left + 2, box.top + 3);
    await game.page.click(box.left + 2, box.top + 3);
    const tab = await opened;
    await tab.waitForLoadState();
    assert.equal(tab.url().replace(/\/$/, ""), settings.creditsWeb);
    assert.equal(await tab.evaluate(() => window.opener), null);
    assert.deepEqual(await game.errors(), []);
  },
);
