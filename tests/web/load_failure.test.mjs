// A site that cannot be loaded says so on the terminal, and a trap of the
// WebAssembly ends the run as any other ending; both log the error.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { ENGINE, END_TEXT, GamePage, serveSite, siteCopy, useSiteAndBrowser } from "./harness.mjs";
import { withTrap } from "./wasm_trap.mjs";

const LOAD_FAILURE = "Non e' stato possibile caricare il gioco. Ricarica la pagina.";

const shared = useSiteAndBrowser();

// A module that compiles but imports what the game's glue does not give.
const OTHER_MODULE = Buffer.from([
  ...[0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00],
  ...[0x01, 0x04, 0x01, 0x60, 0x00, 0x00], // type 0: no parameters, no results
  ...[0x02, 0x08, 0x01, 0x01, 0x61, 0x02, 0x7a, 0x7a, 0x00, 0x00], // imports a.zz
]);

const BROKEN_SITES = [
  [
    "without torlesk.wasm",
    /torlesk\.wasm: HTTP 404/,
    (site) => fs.rmSync(path.join(site, "torlesk.wasm")),
  ],
  ["without torlesk.js", /torlesk\.js/, (site) => fs.rmSync(path.join(site, "torlesk.js"))],
  [
    "with a torlesk.wasm cut short",
    /CompileError/,
    (site) => {
      const wasm = path.join(site, "torlesk.wasm");
      fs.truncateSync(wasm, Math.floor(fs.statSync(wasm).size / 2));
    },
  ],
  [
    "with the torlesk.wasm of another program",
    /LinkError/,
    (site) => fs.writeFileSync(path.join(site, "torlesk.wasm"), OTHER_MODULE),
  ],
];

for (const [broken, error, breakSite] of BROKEN_SITES) {
  test(`says plainly that the game cannot be loaded, ${broken}`, async () => {
    const folder = siteCopy();
    breakSite(folder);
    const site = await serveSite(folder);
    try {
      const game = await GamePage.load(shared.browser, site);
      await game.waitForText(LOAD_FAILURE);
      assert.deepEqual(
        (await game.rows()).filter((row) => row),
        [LOAD_FAILURE],
      );
      assert.equal(await game.loadingLine(), null);
      // What is logged during the load, where the driver sees it.
      if (ENGINE.can.errorsFromLoad) {
        const logged = await game.logged();
        assert.ok(
          logged.some((text) => error.test(text)),
          logged.join("\n"),
        );
      }
      // Firefox reports a module it refuses as an error of the page itself.
      const errors = await game.errors();
      assert.deepEqual(
        errors.filter((text) => !error.test(text)),
        [],
      );
    } finally {
      await site.close();
    }
  });
}

// The exported function of the glue's minified name for `name`.
function exportOf(site, name) {
  const glue = fs.readFileSync(path.join(site, "torlesk.js"), "utf8");
  return glue.match(new RegExp(`Module\\["_${name}"\\]=Module\\["asm"\\]\\["(\\w+)"\\]`))[1];
}

const TRAPS = [
  ["as the game resumes after a typed line", "asyncify_stop_rewind", (game) => game.typeLine("A1")],
  ["as the game takes a key", "torlesk_receive", (game) => game.press("a")],
];

for (const [when, name, act] of TRAPS) {
  test(`ends the run at a trap ${when}, logs it and shows the end text`, async () => {
    const folder = siteCopy();
    const wasm = path.join(folder, "torlesk.wasm");
    fs.writeFileSync(wasm, withTrap(fs.readFileSync(wasm), exportOf(folder, name)));
    const site = await serveSite(folder);
    try {
      const game = await GamePage.open(shared.browser, site);
      await act(game);
      await game.waitForRow((row) => row === END_TEXT, "the end text");
      const logged = await game.logged();
      assert.ok(
        logged.some((text) => /RuntimeError: unreachable/i.test(text)),
        logged.join("\n"),
      );
      await game.press("Enter");
      await game.waitForRow(
        (row, y, rows) =>
          y === 21 && row.startsWith("Inserisci le coordinate") && !rows.includes(END_TEXT),
        "a new game",
      );
      assert.deepEqual(await game.errors(), []);
    } finally {
      await site.close();
    }
  });
}
