// The three browser engines behind one small page interface, so that every
// test file runs unchanged in each: Debian's Chromium driven by Playwright,
// Firefox ESR by Puppeteer over WebDriver BiDi, and WebKitGTK's MiniBrowser
// by WebKitWebDriver over classic WebDriver. TORLESK_WEB_ENGINE picks one.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import puppeteer from "puppeteer-core";

const DEFAULT_VIEWPORT = { width: 1280, height: 720 };
const MODIFIERS = ["Control", "Shift", "Alt", "Meta"];

function commandPath(name) {
  return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
}

// "Control+Shift+v" as its modifiers and its key.
function splitChord(chord) {
  const parts = chord.split("+");
  const key = parts.pop() || "+";
  if (!parts.every((part) => MODIFIERS.includes(part))) throw new Error(`no such key: ${chord}`);
  return { modifiers: parts, key };
}

// Runs in the page before its own scripts where the driver can: keeps the
// breaches of the page's security policy, and what it logs as an error.
function watchPage() {
  window.torleskViolations = [];
  window.torleskLogged = [];
  document.addEventListener("securitypolicyviolation", (event) =>
    window.torleskViolations.push(`${event.violatedDirective} refused ${event.blockedURI}`),
  );
  const logError = console.error;
  console.error = (...values) => {
    window.torleskLogged.push(values.map(String).join(" "));
    logError.apply(console, values);
  };
}

// What every engine's page does alike; keys are named as Playwright names them.
class Page {
  constructor() {
    this.pageErrors = [];
  }

  // The page's uncaught errors and the breaches of its security policy.
  async errors() {
    return [...this.pageErrors, ...(await this.evaluate(() => window.torleskViolations ?? []))];
  }

  // What the page logged as errors, as text.
  logged() {
    return this.evaluate(() => window.torleskLogged ?? []);
  }

  // A script's source run in the page as a classic script would be.
  evaluateScript(source) {
    return this.evaluate(source);
  }

  // A press of the left button at one point, moves to another and a release.
  async drag(from, to, steps = 4) {
    const points = Array.from({ length: steps }, (_, k) => ({
      x: from.x + ((to.x - from.x) * (k + 1)) / steps,
      y: from.y + ((to.y - from.y) * (k + 1)) / steps,
    }));
    await this.mouse(from, points);
  }

  async title() {
    return this.evaluate(() => document.title);
  }

  wait(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  // Text in one piece, with no keys, as a paste or an input method gives it:
  // what Puppeteer's sendCharacter does, for a whole string.
  insertText(text) {
    return this.evaluate((inserted) => document.execCommand("insertText", false, inserted), text);
  }
}

// A page of a driver library's context: Playwright's and Puppeteer's mice
// are the same.
class LibraryPage extends Page {
  constructor(context, page) {
    super();
    this.context = context;
    this.driven = page;
  }

  click(x, y) {
    return this.driven.mouse.click(x, y);
  }

  hover(x, y) {
    return this.driven.mouse.move(x, y);
  }

  async mouse(from, points) {
    const mouse = this.driven.mouse;
    await mouse.move(from.x, from.y);
    await mouse.down();
    for (const { x, y } of points) await mouse.move(x, y);
    await mouse.up();
  }

  close() {
    return this.context.close();
  }
}

export class PlaywrightPage extends LibraryPage {
  // A new page of a Playwright context, watched from its first script on.
  static async open(context) {
    const page = await context.newPage();
    await page.addInitScript(watchPage);
    return new PlaywrightPage(context, page);
  }

  constructor(context, page) {
    super(context, page);
    this.playwright = page; // for what only Chromium does: touch, CDP sessions
    page.on("pageerror", (error) => this.pageErrors.push(error.message));
  }

  async goto(url) {
    await this.playwright.goto(url);
  }

  resize(viewport) {
    return this.playwright.setViewportSize(viewport);
  }

  evaluate(fn, arg) {
    return this.playwright.evaluate(fn, arg);
  }

  type(text) {
    return this.playwright.keyboard.type(text);
  }

  press(chord) {
    return this.playwright.keyboard.press(chord);
  }

  insertText(text) {
    return this.playwright.keyboard.insertText(text);
  }
}

class PuppeteerPage extends LibraryPage {
  static async open(context, deviceScaleFactor) {
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watchPage);
    return new PuppeteerPage(context, page, deviceScaleFactor);
  }

  constructor(context, page, deviceScaleFactor) {
    super(context, page);
    this.puppeteer = page;
    this.deviceScaleFactor = deviceScaleFactor;
    // Firefox at times reports a breach of the security policy as an error
    // of the page too; the page's own event counts it once.
    page.on("pageerror", (error) => {
      if (!error.message.startsWith("Content-Security-Policy: "))
        this.pageErrors.push(error.message);
    });
  }

  async goto(url) {
    await this.puppeteer.goto(url);
  }

  resize(viewport) {
    return this.puppeteer.setViewport({ ...viewport, deviceScaleFactor: this.deviceScaleFactor });
  }

  evaluate(fn, arg) {
    return this.puppeteer.evaluate(fn, arg);
  }

  type(text) {
    return this.puppeteer.keyboard.type(text);
  }

  async press(chord) {
    const { modifiers, key } = splitChord(chord);
    const keyboard = this.puppeteer.keyboard;
    for (const modifier of modifiers) await keyboard.down(modifier);
    await keyboard.press(key);
    for (const modifier of modifiers.reverse()) await keyboard.up(modifier);
  }
}

// The key values of classic WebDriver for the keys without a character.
const WEBDRIVER_KEYS = {
  Backspace: "\uE003",
  Tab: "\uE004",
  Enter: "\uE007",
  Shift: "\uE008",
  Control: "\uE009",
  Alt: "\uE00A",
  Escape: "\uE00C",
  Space: " ",
  PageUp: "\uE00E",
  PageDown: "\uE00F",
  End: "\uE010",
  Home: "\uE011",
  ArrowLeft: "\uE012",
  ArrowUp: "\uE013",
  ArrowRight: "\uE014",
  ArrowDown: "\uE015",
  Insert: "\uE016",
  Delete: "\uE017",
  Meta: "\uE03D",
};
for (let n = 1; n <= 12; ++n) WEBDRIVER_KEYS[`F${n}`] = String.fromCharCode(0xe030 + n);

function webDriverKey(name) {
  const value = WEBDRIVER_KEYS[name] ?? name;
  if ([...value].length !== 1) throw new Error(`no such key: ${name}`);
  return value;
}

const strokes = (values) =>
  values.flatMap((value) => [
    { type: "keyDown", value },
    { type: "keyUp", value },
  ]);

// One MiniBrowser per page, each with its own WebKitWebDriver: the driver
// holds one session at a time, and a fresh browser is a fresh context.
class WebDriverPage extends Page {
  static async open(viewport) {
    if (!process.env.DISPLAY) throw new Error("WebKit needs an X display: run it under xvfb-run");
    const port = await freePort();
    const driver = spawn(commandPath("WebKitWebDriver"), [`--port=${port}`], {
      stdio: "ignore",
      env: { ...process.env, XDG_CONFIG_HOME: gtkConfig() },
    });
    const page = new WebDriverPage(driver, `http://127.0.0.1:${port}`);
    try {
      await page.waitForDriver();
      const { sessionId } = await page.command("POST", "/session", {
        capabilities: {
          alwaysMatch: {
            "webkitgtk:browserOptions": { binary: miniBrowserPath(), args: ["--automation"] },
          },
        },
      });
      page.session = `/session/${sessionId}`;
      await page.resize(viewport);
    } catch (error) {
      await page.close();
      throw error;
    }
    return page;
  }

  constructor(driver, url) {
    super();
    this.driver = driver;
    this.url = url;
    this.exited = new Promise((resolve) => driver.on("exit", resolve));
    liveDrivers.add(driver);
    driver.on("exit", () => liveDrivers.delete(driver));
  }

  async command(method, route, body) {
    const response = await fetch(this.url + route, {
      method,
      headers: { "content-type": "application/json" },
      body: body && JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) {
      throw new Error(`WebKitWebDriver ${method} ${route}: ${value.error}: ${value.message}`);
    }
    return value;
  }

  async waitForDriver() {
    const deadline = Date.now() + 10000;
    for (;;) {
      try {
        if ((await this.command("GET", "/status")).ready) return;
      } catch (error) {
        if (Date.now() > deadline) throw error;
      }
      await this.wait(50);
    }
  }

  // The window's outer size is what WebDriver sets; the toolbar takes the
  // rest, and on a busy machine it may be laid out only after a first try.
  async resize({ width, height }) {
    const inner = () => this.evaluate(() => [window.innerWidth, window.innerHeight]);
    let outer = { width, height };
    for (let attempt = 0; attempt < 5; ++attempt) {
      await this.command("POST", `${this.session}/window/rect`, outer);
      const [innerWidth, innerHeight] = await inner();
      if (innerWidth === width && innerHeight === height) return;
      outer = {
        width: outer.width + width - innerWidth,
        height: outer.height + height - innerHeight,
      };
      await this.wait(50 * attempt);
    }
    const reached = await inner();
    throw new Error(`MiniBrowser gives no ${width}x${height} viewport, only ${reached.join("x")}`);
  }

  // No script can run before the page's own here: errors are caught from
  // the end of the load on, and kept from the document left behind.
  async goto(url) {
    if (this.loaded) this.pageErrors.push(...(await this.documentErrors()));
    await this.command("POST", `${this.session}/url`, { url });
    this.loaded = true;
    await this.evaluate(watchPage);
    await this.evaluate(() => {
      window.torleskTestErrors = [];
      // As a browser reports it: only when no handler of the page took it.
      window.addEventListener("error", (event) =>
        setTimeout(() => {
          if (!event.defaultPrevented) {
            window.torleskTestErrors.push(event.error?.message ?? event.message);
          }
        }),
      );
      window.addEventListener("unhandledrejection", (event) =>
        window.torleskTestErrors.push(String(event.reason?.message ?? event.reason)),
      );
    });
  }

  evaluate(fn, arg) {
    return this.command("POST", `${this.session}/execute/sync`, {
      script: `return (${fn}).apply(null, arguments);`,
      args: arg === undefined ? [] : [arg],
    });
  }

  documentErrors() {
    return this.evaluate(() => window.torleskTestErrors ?? []);
  }

  async errors() {
    return [...(await super.errors()), ...(await this.documentErrors())];
  }

  evaluateScript(source) {
    return this.command("POST", `${this.session}/execute/sync`, { script: source, args: [] });
  }

  keys(actions) {
    return this.command("POST", `${this.session}/actions`, {
      actions: [{ type: "key", id: "keyboard", actions }],
    });
  }

  type(text) {
    return this.keys(strokes([...text]));
  }

  press(chord) {
    const { modifiers, key } = splitChord(chord);
    const held = modifiers.map(webDriverKey);
    return this.keys([
      ...held.map((value) => ({ type: "keyDown", value })),
      ...strokes([webDriverKey(key)]),
      ...held.reverse().map((value) => ({ type: "keyUp", value })),
    ]);
  }

  click(x, y) {
    return this.mouse({ x, y }, []);
  }

  hover(x, y) {
    return this.pointer([this.moveTo({ x, y })]);
  }

  mouse(from, points) {
    return this.pointer([
      this.moveTo(from),
      { type: "pointerDown", button: 0 },
      ...points.map((point) => this.moveTo(point)),
      { type: "pointerUp", button: 0 },
    ]);
  }

  moveTo({ x, y }) {
    return { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" };
  }

  pointer(actions) {
    return this.command("POST", `${this.session}/actions`, {
      actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }],
    });
  }

  async close() {
    if (this.session) await this.command("DELETE", this.session).catch(() => {});
    this.driver.kill();
    await this.exited;
  }
}

// A test file that fails or times out leaves no driver behind.
const liveDrivers = new Set();
process.on("exit", () => {
  for (const driver of liveDrivers) driver.kill();
});

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// WebKitGTK's library package ships MiniBrowser; WebKitWebDriver depends on it.
const WEBKIT_PACKAGE = "libwebkit2gtk-4.1-0";

// MiniBrowser's toolbar would keep its window at least 447 px wide: shrunk
// to nothing, it lets the page have a phone's width.
const GTK_CSS =
  "toolbar, entry, button, box { min-width: 0; min-height: 0; padding: 0; margin: 0; font-size: 1px; }\n";
let gtkConfigHome;
function gtkConfig() {
  if (!gtkConfigHome) {
    gtkConfigHome = fs.mkdtempSync(path.join(os.tmpdir(), "torlesk-minibrowser-"));
    fs.mkdirSync(path.join(gtkConfigHome, "gtk-3.0"));
    fs.writeFileSync(path.join(gtkConfigHome, "gtk-3.0", "gtk.css"), GTK_CSS);
    process.on("exit", () => fs.rmSync(gtkConfigHome, { recursive: true, force: true }));
  }
  return gtkConfigHome;
}

let miniBrowser;
function miniBrowserPath() {
  const files = () =>
    execFileSync("dpkg", ["-L", WEBKIT_PACKAGE], { encoding: "utf8" }).split("\n");
  miniBrowser ??= files().find((file) => file.endsWith("/MiniBrowser"));
  return miniBrowser;
}

// What a page may emulate, and the capability each needs.
const EMULATED = { deviceScaleFactor: "deviceScale", mobile: "mobile", touch: "touch" };

// A browser of an engine: pages, each in a fresh context of its own, closed
// with it at the latest.
class Browser {
  constructor(engine, version, openPage, closeEngine) {
    this.engine = engine;
    this.version = version;
    this.openPage = openPage;
    this.closeEngine = closeEngine;
    this.pages = new Set();
  }

  // { viewport: { width, height }, deviceScaleFactor, mobile, touch }: what
  // the engine cannot emulate fails loudly, never silently.
  async newPage({ viewport = DEFAULT_VIEWPORT, ...emulated } = {}) {
    const refused = Object.keys(emulated).filter(
      (name) => !EMULATED[name] || (emulated[name] && !this.engine.can[EMULATED[name]]),
    );
    if (refused.length) throw new Error(`${this.engine.name} cannot emulate ${refused.join(", ")}`);
    const page = await this.openPage({ viewport, ...emulated });
    this.pages.add(page);
    const close = page.close.bind(page);
    page.close = () => this.pages.delete(page) && close();
    return page;
  }

  closePages() {
    return Promise.all([...this.pages].map((page) => page.close()));
  }

  async close() {
    await this.closePages();
    await this.closeEngine();
  }
}

const CHROMIUM_ARGS = [
  "--headless",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export function chromiumOptions() {
  return { executablePath: commandPath("chromium"), args: CHROMIUM_ARGS };
}

// Touch, a phone's screen and CPU throttling are Chromium's, through its
// DevTools protocol, as are Playwright's clipboard permissions, dialogs and
// accessibility tree; WebDriver BiDi gives Firefox a device scale; classic
// WebDriver lets no script run before the page's own. What an engine lacks
// is missing from its `can`.
export const ENGINES = {
  chromium: {
    name: "Chromium",
    can: {
      touch: true,
      mobile: true,
      deviceScale: true,
      devtools: true,
      errorsFromLoad: true,
      clipboard: true,
      dialogs: true,
      accessibilityTree: true,
    },
    async launch() {
      const playwright = await chromium.launch(chromiumOptions());
      const browser = new Browser(
        this,
        playwright.version(),
        async ({ viewport, deviceScaleFactor, mobile, touch }) => {
          const context = await playwright.newContext({
            viewport,
            deviceScaleFactor,
            isMobile: mobile,
            hasTouch: touch,
          });
          return PlaywrightPage.open(context);
        },
        () => playwright.close(),
      );
      browser.playwright = playwright; // for what only Chromium does
      return browser;
    },
  },
  firefox: {
    name: "Firefox",
    can: { deviceScale: true, errorsFromLoad: true },
    async launch() {
      const bidi = await puppeteer.launch({
        browser: "firefox",
        executablePath: commandPath("firefox-esr"),
        headless: true,
        defaultViewport: null,
      });
      return new Browser(
        this,
        (await bidi.version()).replace(/^firefox\//, ""),
        async ({ viewport, deviceScaleFactor }) => {
          const context = await bidi.createBrowserContext();
          const opened = await PuppeteerPage.open(context, deviceScaleFactor);
          await opened.resize(viewport);
          return opened;
        },
        () => bidi.close(),
      );
    },
  },
  webkit: {
    name: "WebKit",
    can: {},
    async launch() {
      const version = execFileSync("dpkg-query", ["-W", "-f=${Version}", WEBKIT_PACKAGE], {
        encoding: "utf8",
      }).replace(/-.*/, "");
      const openPage = ({ viewport }) => WebDriverPage.open(viewport);
      return new Browser(this, version, openPage, () => {});
    },
  },
};

const ENGINE_NAME = process.env.TORLESK_WEB_ENGINE ?? "chromium";
export const ENGINE = ENGINES[ENGINE_NAME];
if (!ENGINE) {
  throw new Error(
    `TORLESK_WEB_ENGINE is ${ENGINE_NAME}, not one of ${Object.keys(ENGINES).join(", ")}`,
  );
}

export function launchBrowser(engine = ENGINE) {
  return engine.launch();
}

// A test's `skip` where the engine lacks what it needs: { skip: lacks("touch") }.
export function lacks(...features) {
  const missing = features.filter((feature) => !ENGINE.can[feature]);
  return missing.length ? `${ENGINE.name}'s driver has no ${missing.join(", ")}` : false;
}
