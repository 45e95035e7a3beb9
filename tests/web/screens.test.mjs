// The terminal on every screen: the whole board in view at the first prompt
// and at a shot prompt, no horizontal scrolling, and a window too small for
// the board held back by the notice until it grows.
import assert from "node:assert/strict";
import { test } from "node:test";
import { END_TEXT, FLEET, GamePage, PROFILES, SHOT_PROMPT, useSiteAndBrowser } from "./harness.mjs";

const shared = useSiteAndBrowser();
const NOTICE = "La finestra e' troppo piccola: servono almeno 37 colonne e 21 righe.";

// The column digits, the row letters and every cell's mark, as [row, column,
// name, the character drawn there or null for any].
const BOARD_SPOTS = [1, 2, 3, 4, 5, 6, 7, 8, 9].flatMap((d) => [
  [0, 2 * d + 1, `digit ${d}`, String(d)],
  [2 * d, 0, `letter ${"ABCDEFGHI"[d - 1]}`, "ABCDEFGHI"[d - 1]],
  ...[1, 2, 3, 4, 5, 6, 7, 8, 9].map((e) => [2 * d, 2 * e + 1, `${"ABCDEFGHI"[d - 1]}${e}`, null]),
]);

// What of the board or the terminal lies outside the visible page.
async function outsideThePage(game) {
  const page = await game.page.evaluate(() => {
    const terminal = document.querySelector(".xterm").getBoundingClientRect();
    return {
      width: innerWidth,
      height: visualViewport.height,
      scrollWidth: document.documentElement.scrollWidth,
      terminal: {
        left: terminal.left,
        top: terminal.top,
        right: terminal.right,
        bottom: terminal.bottom,
      },
    };
  });
  const boxes = await game.characterBoxes(BOARD_SPOTS.map(([row, column]) => [row, column]));
  const outside = BOARD_SPOTS.filter(([, , , text], k) => {
    const box = boxes[k];
    const offPage =
      box.left < 0 || box.top < 0 || box.right > page.width || box.bottom > page.height;
    return offPage || (text !== null && box.text !== text); // or scrolled away
  }).map(([, , name]) => name);
  const box = page.terminal;
  if (box.left < 0 || box.top < 0 || box.right > page.width || box.bottom > page.height) {
    outside.push("the terminal");
  }
  if (page.scrollWidth > page.width) outside.push(`a page ${page.scrollWidth} px wide`);
  return outside;
}

for (const [name, profile] of Object.entries(PROFILES)) {
  test(`shows the whole board on the ${name}, at the first prompt and at a shot prompt`, async (t) => {
    const game = await GamePage.open(shared.browser, shared.site, profile);
    assert.equal((await game.rows())[0], "   1 2 3 4 5 6 7 8 9");
    assert.deepEqual(await outsideThePage(game), [], "at the first prompt");
    await game.startBattle(FLEET);
    await game.typeLine("E5");
    await game.waitForText("Tocca a Computer");
    await game.waitForRow(
      (row, y, rows) => row === SHOT_PROMPT && rows[y - 1].startsWith("Scrivi"),
      "the next prompt",
    );
    assert.notEqual(await game.mark("E5"), " ");
    assert.deepEqual(await outsideThePage(game), [], "at a shot prompt");
    const { columns, rows, fontSize } = await game.size();
    const { width, height } = profile.viewport;
    t.diagnostic(`${name} ${width}x${height}: ${fontSize} px, ${columns} columns, ${rows} rows`);
    assert.deepEqual(await game.errors(), []);
  });
}

test("shows the notice at the next move in a window too small, and goes on once it grows", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  await game.page.resize({ width: 320, height: 220 });
  await game.page.wait(200);
  assert.ok(!(await game.rows()).includes(NOTICE), "no notice before the next move");

  await game.typeLine("A1");
  await game.waitForRow((row) => row === NOTICE, "the notice");
  await game.typeLine("B2"); // kept for the next prompt
  await game.page.wait(200);
  await game.page.resize({ width: 1280, height: 800 });
  await game.waitForText("mettere la 3ª ");
  assert.equal(await game.mark("A1"), "+");
  assert.equal(await game.mark("B2"), "+");
  assert.ok(!(await game.rows()).includes(NOTICE));
  assert.deepEqual(await game.errors(), []);
});

test("ends the game at once at Ctrl-D during the notice, the window still too small", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  await game.page.resize({ width: 320, height: 220 });
  await game.typeLine("A1");
  await game.waitForRow((row) => row === NOTICE, "the notice");
  await game.press("Control+d");
  await game.waitForRow((row) => row === END_TEXT, "the end text");
  assert.deepEqual(await game.errors(), []);
});

test("keeps the line being typed, rewrapped, through a resize in the middle of a prompt", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  await game.type("B");
  await game.page.resize({ width: 390, height: 600 });
  await game.waitForRow(
    (row) => row.endsWith("in cui ci vuoi mettere la 1ª nave: B"),
    "the typed line whole",
  );
  await game.typeLine("4");
  await game.waitForText("mettere la 2ª ");
  assert.equal(await game.mark("B4"), "+");
});
