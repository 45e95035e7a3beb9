// The page for assistive technology: no WCAG 2 A or AA violation that axe
// finds, and the game's text in the accessibility tree.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import { test } from "node:test";
import { FLEET, GamePage, PROFILES, lacks, useSiteAndBrowser } from "./harness.mjs";

const AXE_SOURCE = fs.readFileSync(
  createRequire(import.meta.url).resolve("axe-core/axe.min.js"),
  "utf8",
);
const WCAG_2_A_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"];
const FIRST_PROMPT = "Inserisci le coordinate in cui ci vuoi mettere la 1ª nave:";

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

async function waitForAccessibleText(page, text) {
  const deadline = Date.now() + 10000;
  for (;;) {
    const tree = await page.locator("body").ariaSnapshot();
    if (tree.includes(text)) return tree;
    if (Date.now() > deadline) throw new Error(`the accessibility tree lacks "${text}":\n${tree}`);
    await page.waitForTimeout(100);
  }
}

// What the page gives a screen reader, read from its markup: the terminal's
// lines as xterm.js mirrors them, its input's name, the hint and the language.
function accessibleMarkup(page) {
  return page.evaluate(() => ({
    lines: [...document.querySelectorAll(".xterm-accessibility-tree > div")].map((line) =>
      line.textContent.trimEnd(),
    ),
    input: document.querySelector("textarea.xterm-helper-textarea").getAttribute("aria-label"),
    hint: document.getElementById("hint").textContent,
    lang: document.documentElement.lang,
  }));
}

test("passes axe's WCAG 2 A and AA rules at the first screen and at a shot prompt", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.phone);
  assert.deepEqual(await violations(game.page), [], "the first screen");
  await game.startBattle(FLEET);
  assert.deepEqual(await violations(game.page), [], "a shot prompt");
});

test("mirrors the terminal's lines for a screen reader, with Italian names", async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  let markup = await accessibleMarkup(game.page);
  for (const deadline = Date.now() + 10000; !markup.lines.includes(FIRST_PROMPT);) {
    assert.ok(
      Date.now() < deadline,
      `no line for a screen reader shows the prompt:\n${markup.lines.join("\n")}`,
    );
    await game.page.wait(100);
    markup = await accessibleMarkup(game.page);
  }
  assert.deepEqual(
    { input: markup.input, hint: markup.hint, lang: markup.lang },
    {
      input: "Input del terminale",
      hint: "Tocca o clicca una casella del campo per sceglierla, o un pulsante per rispondere.",
      lang: "it",
    },
  );
});

const inTheTree = { skip: lacks("accessibilityTree") };
test("gives assistive technology the prompt's text and Italian names", inTheTree, async () => {
  const game = await GamePage.open(shared.browser, shared.site, PROFILES.desktop);
  const tree = await waitForAccessibleText(game.page.playwright, FIRST_PROMPT);
  assert.match(tree, /textbox "Input del terminale"/);
  assert.match(
    tree,
    /Tocca o clicca una casella del campo per sceglierla, o un pulsante per rispondere\./,
  );
  assert.equal(await game.page.evaluate(() => document.documentElement.lang), "it");
});
