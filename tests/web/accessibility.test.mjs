// The page for assistive technology: no WCAG 2 A or AA violation that axe
// finds, and the game's words, board and questions in the accessibility tree.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import { test } from "node:test";
import { FLEET, GamePage, PROFILES, buildSettings, lacks, useSiteAndBrowser } from "./harness.mjs";

const AXE_SOURCE = fs.readFileSync(
  createRequire(import.meta.url).resolve("axe-core/axe.min.js"),
  "utf8",
);
const WCAG_2_A_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"];
const shipQuestion = (k) =>
  `Inserisci le coordinate in cui ci vuoi mettere la ${k}ª ${k === 10 ? "ed ultima " : ""}nave:`;
const FLEET_QUESTION = "Va bene cosi'? [S/N]";
const SHOT_QUESTION =
  "Scrivi le coordinate della casella in cui credi o speri ci sia la nave avversaria " +
  "(inserisci ESC per uscire o NAVI per le coordinate delle navi rimaste):";
const MALFORMED = "Le coordinate inserite contengono errori.";
const TAKEN = "Coordinate gia' scelte.";
const RESULT = /^Hai (colpito!|fatto acqua)$/;
// Chromium's tree gives each run of blanks as one.
const COMPUTER_REPLY =
  /^Tocca a Computer \. \. \. +Computer ha (fatto acqua!|colpito \(([A-I][1-9])\))$/;
const BOX_CHARACTERS = /[\u2500-\u257f]/;

const settings = buildSettings();

const shared = useSiteAndBrowser();

// The violations axe finds, as "rule: the elements" lines.
async function violations(page) {
  await page.evaluateScript(AXE_SOURCE);
  const found = await page.evaluate(
    (tags) => globalThis.axe.run(document, { runOnly: tags }),
    WCAG_2_A_AA,
  );
  return found.violations.map(
    (v) => `${v.id}: ${v.nodes.map((node) => node.target.join(" ")).join(", ")}`,
  );
}

// What a screen reader is given on the page, read from its markup: the live
// region's lines, the input's name, the board's table as rows of texts, and
// whether xterm.js's own copy of the rows is hidden.
function accessibleMarkup(page) {
  return page.evaluate(() => {
    const table = document.querySelector("table");
    return {
      said: [...document.querySelectorAll("[aria-live=polite] p")].map((p) => p.textContent),
      input: document.querySelector("textarea.xterm-helper-textarea").getAttribute("aria-label"),
      // Made in a task of its own after the first screen: absent until then.
      rowsHidden:
        document.querySelector(".xterm-accessibility")?.getAttribute("aria-hidden") ?? null,
      // The table comes at the first question.
      columns: [...(table?.querySelectorAll("thead th[scope=col]") ?? [])].map(
        (th) => th.textContent,
      ),
      rows: [...(table?.querySelectorAll("tbody th[scope=row]") ?? [])].map((th) => th.textContent),
      cells: [...(table?.querySelectorAll("tbody td") ?? [])].map((td) => td.textContent),
      hint: document.getElementById("hint").textContent,
      lang: document.documentElement.lang,
    };
  });
}

async function waitForMarkup(page, holds, what) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const markup = await accessibleMarkup(page);
    if (holds(markup)) return markup;
    if (Date.now() > deadline) {
      throw new Error(`the page's markup shows no ${what}:\n${JSON.stringify(markup, null, 1)}`);
    }
    await page.wait(100);
  }
}

// What the accessibility tree gives a screen reader: the lines of the live
// region, the input's name, the table's rows as "role name" cells, and
// every name in the tree.
function readTree(tree) {
  const nodes = [];
  const walk = (node) => {
    nodes.push(node);
    node.children.forEach(walk);
  };
  walk(tree);
  const below = (node, role) => {
    const found = [];
    const look = (child) =>
      child.role === role ? found.push(child) : child.children.forEach(look);
    node.children.forEach(look);
    return found;
  };
  const log = nodes.find((node) => node.role === "log");
  const table = nodes.find((node) => node.role === "table");
  return {
    said: log ? below(log, "StaticText").map((text) => text.name) : [],
    input: nodes.find((node) => node.role === "textbox")?.name,
    table: table
      ? below(table, "row").map((row) => row.children.map((cell) => `${cell.role} ${cell.name}`))
      : [],
    names: nodes.map((node) => node.name),
  };
}

async function waitForTree(page, holds, what) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const read = readTree(await page.accessibilityTree());
    if (holds(read)) return read;
    if (Date.now() > deadline) {
      throw new Error(`the accessibility tree shows no ${what}:\n${JSON.stringify(read, null, 1)}`);
    }
    await page.wait(100);
  }
}

const sameLines = (expected) => (read) => JSON.stringify(read.said) === JSON.stringify(expected);

// The table as the tree gives it, its cells named by `mark(cell)`.
function treeTable(mark = () => "vuota") {
  const header = ["cell ", ..."123456789".split("").map((digit) => `columnheader ${digit}`)];
  const rows = [..."ABCDEFGHI"].map((letter) => [
    `rowheader ${letter}`,
    ..."123456789".split("").map((digit) => `cell ${mark(letter + digit)}`),
  ]);
  return [header, ...rows];
}

test("passes axe's WCAG 2 A and AA rules at the first screen, a shot prompt and the end", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.phone);
  assert.deepEqual(await violations(game.page), [], "the first screen");
  await game.startBattle(FLEET);
  assert.deepEqual(await violations(game.page), [], "a shot prompt");
  await game.winBattle(settings);
  assert.deepEqual(await violations(game.page), [], "the final prompt");
});

test("puts the turn's words, the board as a table and the question naming the input in the markup, on a phone too", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.phone);
  const first = await waitForMarkup(
    game.page,
    (m) => m.said.length > 0 && m.rowsHidden !== null && m.cells.length > 0,
    "words, xterm.js's rows and the table",
  );
  assert.deepEqual(first, {
    said: [shipQuestion(1)],
    input: shipQuestion(1),
    rowsHidden: "true",
    columns: [..."123456789"],
    rows: [..."ABCDEFGHI"],
    cells: Array(81).fill("vuota"),
    hint: "Tocca o clicca una casella del campo per sceglierla, o un pulsante per rispondere.",
    lang: "it",
  });
  await game.typeLine("C3");
  const placed = await waitForMarkup(game.page, (m) => m.input === shipQuestion(2), "ship 2");
  assert.deepEqual(placed.said, [shipQuestion(2)]);
  assert.equal(placed.cells.filter((text) => text !== "vuota").join(), "una tua nave");
  assert.equal(placed.cells[2 * 9 + 2], "una tua nave", "C3");
});

test(
  "names by role what a screen reader finds after a ship",
  { skip: lacks("accessibleQuery") },
  async () => {
    const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
    await game.typeLine("C3");
    await waitForMarkup(game.page, (m) => m.input === shipQuestion(2), "ship 2");
    const count = (role, name) => game.page.accessibleCount(role, name);
    const found = {
      input: await count("textbox", shipQuestion(2)),
      log: await count("log"),
      ship: await count("cell", "una tua nave"),
      empty: await count("cell", "vuota"),
      column: await count("columnheader", "3"),
      row: await count("rowheader", "C"),
      terminalRows: await count("listitem"),
    };
    assert.deepEqual(found, {
      input: 1,
      log: 1,
      ship: 1,
      empty: 80,
      column: 1,
      row: 1,
      terminalRows: 0,
    });
  },
);

test("follows a game in the accessibility tree", { skip: lacks("accessibilityTree") }, async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  const page = game.page;
  let read = await waitForTree(page, sameLines([shipQuestion(1)]), "first prompt");
  assert.equal(read.input, shipQuestion(1));
  assert.deepEqual(read.table, treeTable());

  await game.typeLine("A0");
  await waitForTree(page, sameLines([MALFORMED, shipQuestion(1)]), "refused entry");
  for (const [k, cell] of FLEET.entries()) {
    await game.typeLine(cell);
    const next = k < 9 ? shipQuestion(k + 2) : FLEET_QUESTION;
    read = await waitForTree(page, (r) => r.input === next, `the question after ${cell}`);
    assert.deepEqual(read.said, [next]);
  }
  assert.deepEqual(
    read.table,
    treeTable((cell) => (FLEET.includes(cell) ? "una tua nave" : "vuota")),
  );

  await game.typeLine("S");
  const progress = ["Computer sta scegliendo le posizioni delle navi.", "E' alla nave numero 10"];
  read = await waitForTree(page, (r) => r.input === SHOT_QUESTION, "the shot prompt");
  assert.deepEqual(read.said, [...progress, SHOT_QUESTION]);
  assert.deepEqual(read.table, treeTable());

  await game.typeLine("e5");
  read = await waitForTree(page, (r) => RESULT.test(r.said[0]), "the shot's announcement");
  const [result, reply, question] = read.said;
  assert.match(reply, COMPUTER_REPLY);
  assert.deepEqual([read.said.length, question, read.input], [3, SHOT_QUESTION, SHOT_QUESTION]);
  const mark = result === "Hai colpito!" ? "colpito" : "acqua";
  assert.deepEqual(
    read.table,
    treeTable((cell) => (cell === "E5" ? mark : "vuota")),
  );
  assert.deepEqual(
    read.names.filter((name) => BOX_CHARACTERS.test(name)),
    [],
    "no name holds a box character",
  );

  await game.typeLine("E5");
  await waitForTree(page, sameLines([TAKEN, SHOT_QUESTION]), "the refused shot alone");
  await game.typeLine("NAVI");
  const sunk = COMPUTER_REPLY.exec(reply)[2];
  const afloat = FLEET.filter((cell) => cell !== sunk).join(" ");
  await waitForTree(page, sameLines([afloat, SHOT_QUESTION]), "the ships afloat");
});
