// The page's first screen: the board, the title, the focused terminal, and
// the keys the page leaves to the browser.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import {
  FIRST_ROW_BELOW_BOARD,
  GamePage,
  SITE_DIR,
  SUBFOLDER,
  TITLE,
  serveSite,
  siteCopy,
  siteFiles,
  useSiteAndBrowser,
} from "./harness.mjs";

// The one picture of the first screen, which the native tests read too.
const FIRST_SCREEN = fs
  .readFileSync(new URL("../first_screen.txt", import.meta.url), "utf8")
  .replace(/\n$/, "")
  .split("\n");
const BOARD = FIRST_SCREEN.slice(0, FIRST_ROW_BELOW_BOARD);
const FIRST_PROMPT = FIRST_SCREEN[FIRST_ROW_BELOW_BOARD + 1];

const shared = useSiteAndBrowser();

test("draws the board row by row in a terminal of 80 columns, titles the page and prompts below", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  const rows = await game.rows();
  const size = await game.size();
  assert.equal(size.columns, 80);
  assert.equal(rows.length, size.rows);
  assert.deepEqual(rows.slice(0, FIRST_ROW_BELOW_BOARD), BOARD);
  assert.deepEqual(rows.slice(FIRST_ROW_BELOW_BOARD, 23), ["", FIRST_PROMPT, ""]);
  assert.deepEqual(await game.cursor(), { row: 21, column: [...FIRST_PROMPT].length + 1 });
  assert.equal(await game.page.title(), TITLE);
  assert.deepEqual(await game.errors(), []);
});

test("says that the game is loading until its first screen", async () => {
  const site = await serveSite();
  const release = site.holdBack("torlesk.wasm");
  try {
    const game = await GamePage.load(shared.browser, site);
    assert.equal(await game.loadingLine(), "Caricamento del gioco…");
    assert.deepEqual(
      (await game.rows()).filter((row) => row),
      [],
    );
    release();
    await game.waitForFirstPrompt();
    // The line goes once the first screen is painted, a frame after its rows.
    for (const deadline = Date.now() + 5000; (await game.loadingLine()) !== null;) {
      assert.ok(Date.now() < deadline, "the loading line stays after the first screen");
      await game.page.wait(50);
    }
  } finally {
    release();
    await site.close();
  }
});

// The tab's icon, read on the page's thread, waits for the terminal's
// first words: the game's first screen, or the news that it cannot load.
test("gives the tab the game's icon once the first screen or the load failure is shown", async () => {
  const icon = (game) =>
    game.page.evaluate(() => document.querySelector("link[rel=icon]").getAttribute("href"));
  const gameIconComes = async (game) => {
    for (const deadline = Date.now() + 5000; (await icon(game)) !== "torlesk.svg";) {
      assert.ok(Date.now() < deadline, "the tab has no icon of the game's");
      await game.page.wait(50);
    }
  };
  const site = await serveSite();
  const release = site.holdBack("torlesk.wasm");
  const broken = siteCopy();
  fs.rmSync(path.join(broken, "torlesk.wasm"));
  const brokenSite = await serveSite(broken);
  try {
    const game = await GamePage.load(shared.browser, site);
    assert.equal(await icon(game), "data:,");
    release();
    await game.waitForFirstPrompt();
    await gameIconComes(game);

    const failed = await GamePage.load(shared.browser, brokenSite);
    await failed.waitForText("Non e' stato possibile caricare il gioco.");
    await gameIconComes(failed);
  } finally {
    release();
    await site.close();
    await brokenSite.close();
  }
});

// The page and then its service worker, which keeps every file for offline.
test("loads every file of the site, from its subfolder, and nothing else", async () => {
  const site = await serveSite();
  const game = await GamePage.open(shared.browser, site);
  await game.page.evaluate(() => navigator.serviceWorker?.ready);
  await site.settled();
  await site.close();
  const fetched = new Set(
    site.requests.map((file) => file.slice(SUBFOLDER.length) || "index.html"),
  );
  const files = siteFiles();
  assert.deepEqual([...fetched].sort(), [...files].sort());
  for (const file of files) {
    const body = fs.readFileSync(path.join(SITE_DIR, file), "latin1");
    assert.doesNotMatch(body, /sourceMappingURL/, `${file} points at no source map`);
  }
});

test("takes keys without a click, since the terminal has the focus, and after a click on it", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.typeLine("a1");
  await game.waitForText("mettere la 2ª ");
  assert.equal(await game.mark("A1"), "+");

  const legend = await game.pointAt(1, "  ╔═╦═╦═╦═╦═╦═╦═╦═╦═╗ ".length);
  await game.page.click(legend.x, legend.y);
  await game.typeLine("a2");
  await game.waitForText("mettere la 3ª ");
  assert.equal(await game.mark("A2"), "+");
});

test("leaves the browser's own keys to the browser and takes the others", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.page.evaluate(() => {
    window.keysLeft = [];
    window.addEventListener("keydown", (event) => {
      const modifier = ["Control", "Shift", "Alt", "Meta"].includes(event.key);
      if (!modifier && !event.defaultPrevented) window.keysLeft.push(event.key);
    });
  });
  for (const key of ["F5", "F12", "Control+w", "Control+t", "ArrowUp", "Control+u"]) {
    await game.press(key);
  }
  assert.deepEqual(await game.page.evaluate(() => window.keysLeft), ["F5", "F12", "w", "t"]);
  assert.equal((await game.rows())[21], FIRST_PROMPT);
});
