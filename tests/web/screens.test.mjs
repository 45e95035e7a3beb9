// The terminal on every screen: the whole board in view at the first prompt
// and at a shot prompt, no horizontal scrolling, and a window too small for
// the board held back by the notice until it grows.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  END_TEXT,
  FLEET,
  GamePage,
  PROFILES,
  SHOT_PROMPT,
  lacks,
  useSiteAndBrowser,
} from "./harness.mjs";

const shared = useSiteAndBrowser();
const NOTICE = "La finestra e' troppo piccola: servono almeno 37 colonne e 21 righe.";

// The column digits, the row letters and every cell's mark, as [row, column,
// name, the character drawn there or null for any].
const BOARD_SPOTS = [1, 2, 3, 4, 5, 6, 7, 8, 9].flatMap((d) => [
  [0, 2 * d + 1, `digit ${d}`, String(d)],
  [2 * d, 0, `letter ${"ABCDEFGHI"[d - 1]}`, "ABCDEFGHI"[d - 1]],
  ...[1, 2, 3, 4, 5, 6, 7, 8, 9].map((e) => [2 * d, 2 * e + 1, `${"ABCDEFGHI"[d - 1]}${e}`, null]),
]);

// The page's own line about a window too small, or null while it is hidden.
function advice(game) {
  return game.page.evaluate(() => {
    const line = document.getElementById("advice");
    return line.hidden ? null : line.textContent;
  });
}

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

// What is amiss with the answer buttons shown: smaller than a finger's
// 44×44 px, outside the page, or over the terminal.
async function buttonsAmiss(game) {
  const page = await game.page.evaluate(() => {
    const { left, top, right, bottom } = document.querySelector(".xterm").getBoundingClientRect();
    return { width: innerWidth, height: visualViewport.height, left, top, right, bottom };
  });
  const buttons = await game.answerButtons();
  return buttons.flatMap(({ text, left, top, width, height }) => {
    const right = left + width;
    const bottom = top + height;
    const amiss = [];
    if (width < 44 || height < 44) amiss.push(`${text} is ${width}×${height} px`);
    if (left < 0 || top < 0 || right > page.width || bottom > page.height) {
      amiss.push(`${text} is outside the page`);
    }
    const over = left < page.right && right > page.left && top < page.bottom && bottom > page.top;
    if (over) amiss.push(`${text} is over the terminal`);
    return amiss;
  });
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
    await game.waitForButtons(["NAVI", "ESC"]);
    assert.deepEqual(await buttonsAmiss(game), []);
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
  assert.equal(await advice(game), "Allarga la finestra: al campo serve più spazio.");
  await game.typeLine("B2"); // kept for the next prompt
  await game.page.wait(200);
  await game.page.resize({ width: 1280, height: 800 });
  await game.waitForText("mettere la 3ª ");
  assert.equal(await game.mark("A1"), "+");
  assert.equal(await game.mark("B2"), "+");
  assert.ok(!(await game.rows()).includes(NOTICE));
  assert.equal(await advice(game), null);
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

test(
  "says on a phone sideways with its keyboard open to close the keyboard or turn the phone",
  { skip: lacks("touch") },
  async () => {
    const sideways = { ...PROFILES["phone sideways"], viewport: { width: 844, height: 200 } };
    const game = await GamePage.load(shared.browser, shared.site, sideways);
    await game.waitForRow((row) => row === NOTICE, "the notice");
    assert.match(await advice(game), /tastiera/);
    const [box] = await game.page.evaluate(() =>
      [document.getElementById("advice").getBoundingClientRect()].map((r) => [
        r.bottom,
        innerHeight,
      ]),
    );
    assert.ok(box[0] <= box[1], `the line ends at ${box[0]} px, below the page's ${box[1]}`);
  },
);

test("puts the cursor right after the prompt, and what is typed, across two resizes of a wrapped prompt", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  const prompt = "in cui ci vuoi mettere la 1ª nave:";
  await game.page.resize({ width: 390, height: 700 });
  await game.page.wait(200);
  await game.page.resize({ width: 430, height: 700 });
  await game.type("b");
  await game.waitForRow((row) => row.endsWith(`${prompt} b`), "b right after the prompt");
  await game.page.resize({ width: 375, height: 640 });
  await game.type("2");
  await game.waitForRow((row) => row.endsWith(`${prompt} b2`), "b2 right after the prompt");
  await game.press("Enter");
  await game.waitForText("mettere la 2ª ");
  assert.equal(await game.mark("B2"), "+");
});

test("grows the font on a 1280×800 window while all 80 columns and a shot screen fit", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  const { columns, rows, fontSize } = await game.size();
  assert.equal(columns, 80);
  assert.ok(rows >= 27, `${rows} rows`);
  assert.ok(fontSize >= 20, `${fontSize} px`);
});

test(
  "leaves the terminal as it was at a pinch zoom to twice the size",
  { skip: lacks("devtools") },
  async () => {
    const game = await GamePage.open(shared.browser, shared.site, PROFILES.phone);
    const before = await game.size();
    const page = game.page.playwright;
    const session = await page.context().newCDPSession(page);
    await session.send("Emulation.setPageScaleFactor", { pageScaleFactor: 2 });
    await page.waitForFunction(() => visualViewport.scale === 2);
    await game.page.wait(300);
    assert.deepEqual(await game.size(), before);
  },
);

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
