// The built site served from a subfolder of a small static server, played in
// the engine that TORLESK_WEB_ENGINE names, and the terminal's rows read
// back as the player sees them.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { after, afterEach, before } from "node:test";
import { chromium } from "playwright-core";
import { ENGINE, chromiumOptions, launchBrowser } from "./engines.mjs";

export { ENGINE, PlaywrightPage, lacks, launchBrowser } from "./engines.mjs";

export const BUILD_DIR = path.resolve(process.env.TORLESK_WEB_BUILD_DIR ?? "build-web");
export const SITE_DIR = path.join(BUILD_DIR, "site");
export const SUBFOLDER = "/giochi/torlesk/";

export const TITLE = "Battaglia navale (TORLESK.EXE v1.1.2)";
export const FIRST_ROW_BELOW_BOARD = 20;
export const SHOT_PROMPT =
  "ria (inserisci ESC per uscire o NAVI per le coordinate delle navi rimaste):";
export const FINAL_PROMPT = "Premi Invio per uscire . . .";
export const END_TEXT = "Partita finita. Premi Invio per giocarne un'altra.";
export const COMPUTER_PLACEMENT_MS = 30000;
const SCREEN_MS = 10000;
// Often enough not to slow a test, seldom enough to leave the processors to
// the browsers: a look at the rows is a round trip to the engine.
const POLL_MS = 50;

const CONTENT_TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};

// Serves the site (or another folder) below SUBFOLDER and nothing else;
// `requests` lists every path asked for, and `serve` puts another folder at
// the same address. With `offline` set it drops every connection, as a lost
// network would.
export async function serveSite(root = SITE_DIR) {
  const requests = [];
  const held = new Map(); // a file's name, and the promise its answer waits for
  const server = http.createServer(async (request, response) => {
    if (site.offline) {
      request.socket.destroy();
      return;
    }
    await held.get(path.basename(request.url));
    const wanted = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    requests.push(wanted);
    const file = wanted.endsWith("/") ? `${wanted}index.html` : wanted;
    const inSite = file.startsWith(SUBFOLDER) && path.join(root, file.slice(SUBFOLDER.length));
    if (inSite && !inSite.startsWith(root + path.sep)) {
      response.writeHead(404).end(); // "%2e%2e" decodes past the site
      return;
    }
    fs.readFile(inSite || "", (error, body) => {
      if (error) {
        response.writeHead(404, { "content-type": "text/plain" }).end("Not found");
        return;
      }
      response.writeHead(200, { "content-type": CONTENT_TYPES[path.extname(file)] }).end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const site = {
    url: `http://127.0.0.1:${server.address().port}${SUBFOLDER}`,
    requests,
    offline: false,
    serve: (folder) => {
      root = folder;
    },
    // Holds back the answers for a file of the site until `release()`.
    holdBack(name) {
      let release;
      held.set(name, new Promise((resolve) => (release = resolve)));
      return () => {
        held.delete(name);
        release();
      };
    },
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
    // Until no file has been asked for over `ms`.
    async settled(ms = 500) {
      for (let count = -1; count !== requests.length;) {
        count = requests.length;
        await new Promise((resolve) => setTimeout(resolve, ms));
      }
    },
  };
  return site;
}

// One server and one browser for the tests of a file: started before the
// first, closed after the last; the pages of a test are closed after it.
export function useSiteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.site = await serveSite();
    shared.browser = await launchBrowser();
  });
  afterEach(() => shared.browser.closePages());
  after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

// A browser with a profile on disk, as a player's is: some features, such
// as installing a page, are not offered in a private one. The profile goes
// after the test file's last test.
export function launchChromiumWithProfile() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "torlesk-profile-"));
  after(() => fs.rmSync(profile, { recursive: true, force: true }));
  return chromium.launchPersistentContext(profile, chromiumOptions());
}

// The files of a site, without the compressed copies that the build writes
// beside them for the servers that send them as they are.
export function siteFiles(folder = SITE_DIR) {
  return fs.readdirSync(folder).filter((file) => !/\.(gz|br)$/.test(file));
}

// A copy of the site in a new temporary folder, for a test to break.
export function siteCopy(from = SITE_DIR) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "torlesk-site-"));
  fs.cpSync(from, copy, { recursive: true });
  after(() => fs.rmSync(copy, { recursive: true, force: true }));
  return copy;
}

// The settings a site was built with, as CMake cached them.
export function buildSettings(buildDir = BUILD_DIR) {
  const cache = fs.readFileSync(path.join(buildDir, "CMakeCache.txt"), "utf8");
  const value = (name) => cache.match(new RegExp(`^${name}:[A-Z]+=(.*)$`, "m"))[1];
  return {
    hiddenWord: value("TORLESK_HIDDEN_WORD"),
    hiddenKeys: value("TORLESK_HIDDEN_KEYS").split(",").map(Number),
    creditsAuthor: value("TORLESK_CREDITS_AUTHOR"),
    creditsWeb: value("TORLESK_CREDITS_WEB"),
  };
}

// The screens the page is played on, each with what of a phone the engine
// can emulate: in Firefox a phone is its size and pixel density, in WebKit
// its size alone.
function screenOf(viewport, deviceScaleFactor, phone = false) {
  const profile = { viewport };
  if (deviceScaleFactor && ENGINE.can.deviceScale) profile.deviceScaleFactor = deviceScaleFactor;
  if (phone && ENGINE.can.mobile) profile.mobile = true;
  if (phone && ENGINE.can.touch) profile.touch = true;
  return profile;
}
export const PROFILES = {
  phone: screenOf({ width: 390, height: 844 }, 3, true),
  "second phone": screenOf({ width: 412, height: 915 }, 2.625, true),
  tablet: screenOf({ width: 820, height: 1180 }, 2, true),
  desktop: screenOf({ width: 1280, height: 800 }),
  "small window": screenOf({ width: 700, height: 500 }),
  "phone sideways": screenOf({ width: 844, height: 390 }, 3, true),
};

const NAMED_KEYS = { 8: "Backspace", 9: "Tab", 13: "Enter", 27: "Escape" };

// The key that types a code, as Playwright names it.
export function keyForCode(code) {
  if (NAMED_KEYS[code]) return NAMED_KEYS[code];
  if (code >= 1 && code <= 26) return `Control+${String.fromCharCode(code + 96)}`;
  if (code >= 32 && code <= 126) return code === 32 ? "Space" : String.fromCharCode(code);
  throw new Error(`no key on a keyboard types the code ${code}`);
}

// One game's page, with what its terminal shows; `errors()` gives the page's
// uncaught errors and the breaches of its security policy, `logged()` what
// it wrote to the console as errors.
export class GamePage {
  static async open(browser, site, options) {
    const game = await GamePage.load(browser, site, options);
    await game.waitForFirstPrompt();
    return game;
  }

  // The page, not waiting for the game; `options` as the engine's newPage
  // takes them.
  static async load(browser, site, options) {
    return GamePage.visit(await browser.newPage(options), site);
  }

  // The game at `site` in a page already open.
  static async visit(page, site) {
    await page.goto(site.url);
    return new GamePage(page);
  }

  constructor(page) {
    this.page = page;
  }

  errors() {
    return this.page.errors();
  }

  logged() {
    return this.page.logged();
  }

  waitForFirstPrompt() {
    return this.waitForRow((row) => row.startsWith("Inserisci le coordinate"), "the first prompt");
  }

  // The lines on the terminal's screen, each line the terminal wrapped as
  // one: a narrow terminal breaks the game's long lines.
  rows() {
    return this.page.evaluate(() => {
      const rows = [...document.querySelectorAll(".xterm-rows > div")];
      const terminal = globalThis.torleskTerminal;
      const buffer = terminal.buffer.active;
      const lines = [];
      rows.forEach((row, y) => {
        const text = row.textContent.replace(/\u00a0/g, " ");
        const goesOn = buffer.getLine(buffer.viewportY + y)?.isWrapped && lines.length > 0;
        if (goesOn) lines[lines.length - 1] = lines[lines.length - 1].padEnd(terminal.cols) + text;
        else lines.push(text);
      });
      return lines.map((line) => line.trimEnd());
    });
  }

  // The terminal's columns, rows and font size in CSS pixels.
  size() {
    return this.page.evaluate(() => {
      const terminal = globalThis.torleskTerminal;
      return { columns: terminal.cols, rows: terminal.rows, fontSize: terminal.options.fontSize };
    });
  }

  // Where the characters at [row, column] spots of the screen are drawn, in
  // CSS pixels of the page: { text, left, top, right, bottom } each.
  characterBoxes(spots) {
    return this.page.evaluate(
      (spots) =>
        spots.map(([row, column]) => {
          const rowDiv = document.querySelectorAll(".xterm-rows > div")[row];
          const walker = document.createTreeWalker(rowDiv, NodeFilter.SHOW_TEXT);
          for (let left = column, node = walker.nextNode(); node; node = walker.nextNode()) {
            if (left < node.length) {
              const range = document.createRange();
              range.setStart(node, left);
              range.setEnd(node, left + 1);
              const { left: x, top, right, bottom } = range.getBoundingClientRect();
              return { text: range.toString(), left: x, top, right, bottom };
            }
            left -= node.length;
          }
          throw new Error(`no character at row ${row}, column ${column}`);
        }),
      spots,
    );
  }

  async characterBox(row, column) {
    return (await this.characterBoxes([[row, column]]))[0];
  }

  // The box of a cell's mark, such as "B7".
  cellBox(cell) {
    return this.characterBox(2 * (cell.toUpperCase().charCodeAt(0) - 64), 2 * Number(cell[1]) + 1);
  }

  // A tap (or a click, on a page without touch) on a cell, `at` a fraction
  // of a column and a row from the middle of its mark.
  async tapCell(cell, at = [0, 0]) {
    const box = await this.cellBox(cell);
    const width = box.right - box.left;
    const height = box.bottom - box.top;
    await this.tap(box.left + width * (0.5 + at[0]), box.top + height * (0.5 + at[1]));
  }

  // A tap with a finger, or a click on a page without touch.
  async tap(x, y) {
    const hasTouch = await this.page.evaluate(() => navigator.maxTouchPoints > 0);
    if (hasTouch) await this.page.playwright.touchscreen.tap(x, y);
    else await this.page.click(x, y);
  }

  // The page's line saying that the game is loading, while it shows, or null.
  loadingLine() {
    return this.page.evaluate(() => {
      const line = document.getElementById("loading");
      return line?.getClientRects().length ? line.textContent : null;
    });
  }

  // The answer buttons shown, as { text, name, left, top, width, height }.
  answerButtons() {
    return this.page.evaluate(() =>
      [...document.querySelectorAll("#answers button")]
        .filter((button) => !button.hidden)
        .map((button) => {
          const { left, top, width, height } = button.getBoundingClientRect();
          return {
            text: button.textContent,
            name: button.getAttribute("aria-label"),
            left,
            top,
            width,
            height,
          };
        }),
    );
  }

  // Waits until the buttons shown are those named; their boxes.
  async waitForButtons(texts) {
    const deadline = Date.now() + SCREEN_MS;
    for (;;) {
      const shown = await this.answerButtons();
      if (shown.map((button) => button.text).join() === texts.join()) return shown;
      if (Date.now() > deadline) {
        const names = shown.map((button) => button.text).join(", ");
        throw new Error(
          `the buttons shown are [${names}], not [${texts}]:\n${await this.screen()}`,
        );
      }
      await this.page.wait(POLL_MS);
    }
  }

  // A tap on the answer button that shows `text`.
  async tapButton(text) {
    const shown = await this.answerButtons();
    const button = shown.find((candidate) => candidate.text === text);
    if (!button) throw new Error(`no button ${text} among [${shown.map((b) => b.text)}]`);
    await this.tap(button.left + button.width / 2, button.top + button.height / 2);
  }

  async screen() {
    return (await this.rows()).map((row, y) => `${String(y).padStart(2)}|${row}`).join("\n");
  }

  // Row and column of the cursor, both from 0.
  cursor() {
    return this.page.evaluate(() => {
      const rows = document.querySelector(".xterm-rows");
      const cursor = rows.querySelector(".xterm-cursor");
      const row = [...rows.children].indexOf(cursor.parentElement);
      let column = 0;
      for (let span = cursor.previousSibling; span; span = span.previousSibling) {
        column += [...span.textContent].length;
      }
      return { row, column };
    });
  }

  // The middle of the character at a row and column of the terminal, in
  // the page's coordinates, for a click or a tap.
  async pointAt(row, column) {
    const box = await this.characterBox(row, column);
    return { x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 };
  }

  // Watches from now on, in the page itself, for a row that matches
  // `pattern`, so that a row shown for a moment is caught however slowly the
  // engine answers; the function returned waits for it and gives the rows
  // as they were then.
  async watchForRow(pattern, what) {
    await this.page.evaluate((source) => {
      const pattern = new RegExp(source);
      const rows = document.querySelector(".xterm-rows");
      window.torleskRowsSeen = null;
      const look = () => {
        const texts = [...rows.children].map((row) =>
          row.textContent.replace(/\u00a0/g, " ").trimEnd(),
        );
        if (!texts.some((text) => pattern.test(text))) return;
        window.torleskRowsSeen = texts;
        observer.disconnect();
      };
      const observer = new MutationObserver(look);
      observer.observe(rows, { childList: true, subtree: true, characterData: true });
      look();
    }, pattern.source);
    return async () => {
      const deadline = Date.now() + SCREEN_MS;
      for (;;) {
        const seen = await this.page.evaluate(() => window.torleskRowsSeen);
        if (seen) return seen;
        if (Date.now() > deadline)
          throw new Error(`no row showed ${what}:\n${await this.screen()}`);
        await this.page.wait(POLL_MS);
      }
    };
  }

  // Waits until some row passes `test`; its index.
  async waitForRow(test, what, timeout = SCREEN_MS) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const found = (await this.rows()).findIndex(test);
      if (found >= 0) return found;
      if (Date.now() > deadline) {
        throw new Error(`no row shows ${what}:\n${await this.screen()}`);
      }
      await this.page.wait(POLL_MS);
    }
  }

  waitForText(text, timeout) {
    return this.waitForRow((row) => row.includes(text), `"${text}"`, timeout);
  }

  // The last row that begins with `text`, or -1.
  async lastRowStartingWith(text) {
    const rows = await this.rows();
    return rows.findLastIndex((row) => row.startsWith(text));
  }

  type(text) {
    return this.page.type(text);
  }

  async typeLine(text) {
    await this.page.type(text);
    await this.page.press("Enter");
  }

  press(key) {
    return this.page.press(key);
  }

  // The mark drawn on a cell such as "B7", found by its row's letter: at the
  // end of a game the board's top may have scrolled away.
  async mark(cell) {
    const rows = await this.rows();
    const row = rows.findLast((text) => text.startsWith(`${cell[0].toUpperCase()} ║`));
    return row?.[2 * Number(cell[1]) + 1];
  }

  // Types the ten ships, then waits for the question whether to keep them.
  async placeFleet(fleet) {
    for (const [k, cell] of fleet.entries()) {
      await this.typeLine(cell);
      if (k < 9) await this.waitForText(`mettere la ${k + 2}ª `);
    }
    await this.waitForText("Va bene cosi'? [S/N]");
  }

  // Types the ten ships and keeps them, then waits for the first shot prompt.
  async startBattle(fleet) {
    await this.placeFleet(fleet);
    await this.typeLine("S");
    await this.waitForText(SHOT_PROMPT, COMPUTER_PLACEMENT_MS);
  }

  // The computer's ships afloat, listed by the hidden command and its keys
  // (by default those that type the codes of the settings one by one; a
  // string reaches the terminal in one piece, as a paste would).
  async computerShips(settings, presses = settings.hiddenKeys.map(keyForCode)) {
    await this.typeLine(settings.hiddenWord);
    if (typeof presses === "string") await this.page.insertText(presses);
    else for (const key of presses) await this.press(key);
    const listing = (row, y, rows) =>
      rows[y - 2]?.endsWith(`: ${settings.hiddenWord}`) &&
      rows[y + 2]?.startsWith("Scrivi le coordinate") &&
      /^([A-I][1-9] )*$/.test(`${row} `);
    const listed = await this.waitForRow(listing, "the computer's ships");
    return (await this.rows())[listed].split(" ").filter((cell) => cell);
  }

  // Sinks nine of the computer's ships and waits for the final prompt.
  async winBattle(settings) {
    const ships = await this.computerShips(settings);
    for (const ship of ships.slice(0, 9)) {
      await this.typeLine(ship);
      await this.waitForMark(ship, "X");
    }
    await this.waitForText(FINAL_PROMPT);
  }

  async waitForMark(cell, mark) {
    const deadline = Date.now() + SCREEN_MS;
    while ((await this.mark(cell)) !== mark) {
      if (Date.now() > deadline) {
        throw new Error(`${cell} shows no ${mark}:\n${await this.screen()}`);
      }
      await this.page.wait(POLL_MS);
    }
  }
}

// A fleet of ten ships in the first row and a half: A1 to A9 and B1.
export const FLEET = ["A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "B1"];
