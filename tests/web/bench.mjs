// `make bench-web`: the site's first prompt against a page that only writes
// the same first screen with xterm.js, on a desktop and on a slow phone, in
// rounds whose median ratio counts, its weight gzipped, behind nginx what a
// first visit moves and the first prompt on a slow link, and the processor
// time the page takes while the game waits. Prints every figure beside its
// target; exits 1 when one is missed.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { firstPromptsInEngines, polled } from "./bench_engines.mjs";
import { ENGINES } from "./engines.mjs";
import {
  BUILD_DIR,
  FLEET,
  GamePage,
  SITE_DIR,
  SUBFOLDER,
  buildSettings,
  keyForCode,
  serveSite,
  siteFiles,
} from "./harness.mjs";
import { serveSiteWithNginx } from "./nginx.mjs";

const RUNS = Number(process.env.BENCH_RUNS ?? 15);
// A round's ratio can be off by a tenth on a shared machine: the median of
// three stands, and the row shows the spread.
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 3);
const IDLE_MS = Number(process.env.BENCH_IDLE_MS ?? 5000);
const IDLE_GRACE_MS = 1500;
const FIRST_PROMPT_RATIO = 1.2;
const SITE_LIMIT_BYTES = 250 * 1024;
const BASELINE_DIR = path.join(BUILD_DIR, "bench-baseline");
// Chromium is measured below; the other engines by bench_engines.mjs.
const OTHER_ENGINES = (process.env.TORLESK_WEB_ENGINES ?? Object.keys(ENGINES).join(" "))
  .split(/\s+/)
  .filter((name) => name && name !== "chromium");

// The phone's processor four times slower than this machine's, as a
// mid-range phone is against a desktop.
const PROFILES = [
  {
    name: "desktop, 1280×800",
    context: { viewport: { width: 1280, height: 800 } },
    cpuSlowdown: 1,
  },
  {
    name: "phone, 390×844, touch, processor 4 times slower",
    context: {
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3,
      isMobile: true,
      hasTouch: true,
    },
    cpuSlowdown: 4,
  },
];

// A slow mobile network, as Chromium's DevTools protocol emulates it: 1.6
// Mbit/s each way, 150 ms of latency.
const SLOW_LINK = {
  name: "desktop, 1280×800, a link of 1.6 Mbit/s with 150 ms of latency",
  context: PROFILES[0].context,
  cpuSlowdown: 1,
  network: { offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 200000 },
};

// Notes the page's clock when the terminal's rows first show the ship prompt.
function watchFirstPrompt() {
  new MutationObserver((_, observer) => {
    const rows = document.querySelector(".xterm-rows");
    if (rows && rows.textContent.includes("Inserisci le coordinate")) {
      window.firstPromptMs = performance.now();
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

// The baseline: the site's terminal, styles and options, writing in one go
// the screen the game shows first. Its script is a file of its own, fetched
// beside xterm.js, so that the site's security policy lets it run behind
// nginx; every file has its compressed copies, as the site's have.
function writeBaseline(screenRows, title) {
  const screen = `\x1b[H\x1b[2J\x1b[3J\x1b]0;${title}\x07${screenRows.join("\r\n")} `;
  fs.rmSync(BASELINE_DIR, { recursive: true, force: true });
  fs.mkdirSync(BASELINE_DIR, { recursive: true });
  for (const file of ["xterm.js", "xterm.css", "style.css"]) {
    for (const copy of [file, `${file}.gz`, `${file}.br`]) {
      fs.copyFileSync(path.join(SITE_DIR, copy), path.join(BASELINE_DIR, copy));
    }
  }
  writeCompressed(
    "baseline.js",
    `import { Terminal } from "./xterm.js";
const container = document.getElementById("terminal");
const style = getComputedStyle(container);
const terminal = new Terminal({
  cols: 80,
  rows: 30,
  fontFamily: style.fontFamily,
  fontSize: parseFloat(style.fontSize),
});
terminal.onTitleChange((text) => { document.title = text; });
terminal.open(container);
terminal.focus();
terminal.write(${JSON.stringify(screen)});
`,
  );
  writeCompressed(
    "index.html",
    `<!DOCTYPE html>
<html lang="it">
<head>
<meta charset="utf-8">
<title>Torlesk</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="xterm.css">
<link rel="stylesheet" href="style.css">
<link rel="modulepreload" href="xterm.js">
<script type="module" src="baseline.js"></script>
</head>
<body>
<main id="terminal"></main>
</body>
</html>
`,
  );
}

// A file of the baseline with its copies, compressed as the site's build does.
function writeCompressed(file, text) {
  const to = path.join(BASELINE_DIR, file);
  fs.writeFileSync(to, text);
  fs.writeFileSync(`${to}.gz`, zlib.gzipSync(text, { level: 9 }));
  const best = { [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY };
  fs.writeFileSync(`${to}.br`, zlib.brotliCompressSync(text, { params: best }));
}

async function firstPromptMs(browser, url, profile) {
  const context = await browser.playwright.newContext(profile.context);
  await context.addInitScript(watchFirstPrompt);
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send("Emulation.setCPUThrottlingRate", { rate: profile.cpuSlowdown });
  if (profile.network) {
    await session.send("Network.enable");
    await session.send("Network.emulateNetworkConditions", profile.network);
  }
  await page.goto(url);
  // Asked through the DevTools protocol, which runs the expression alone:
  // Playwright's waitForFunction first injects its own script, tens of
  // milliseconds of work on the slow phone, which ran as soon as the load
  // event let it, in the middle of the site's wait for the game.
  const ms = await polled(async () => {
    const { result } = await session.send("Runtime.evaluate", {
      expression: "window.firstPromptMs",
      returnByValue: true,
    });
    return result.value;
  }, `first prompt at ${url}`);
  await context.close();
  return ms;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// What the page's thread did over IDLE_MS of waiting, in ms: running
// scripts, and all of its tasks (Chromium's own housekeeping included).
async function idleWork(page) {
  // What the last key drew is drawn, and the screen reader's copy of it,
  // which xterm.js brings up to date at most once a second, is written.
  await page.waitForTimeout(IDLE_GRACE_MS);
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable"); // counts from zero
  await new Promise((resolve) => setTimeout(resolve, IDLE_MS));
  const { metrics } = await session.send("Performance.getMetrics");
  await session.detach();
  const ms = (name) => metrics.find((metric) => metric.name === name).value * 1000;
  return { script: ms("ScriptDuration"), tasks: ms("TaskDuration") };
}

function siteWeight() {
  return siteFiles().map((file) => {
    const body = fs.readFileSync(path.join(SITE_DIR, file));
    return { file, bytes: body.length, gzipped: zlib.gzipSync(body, { level: 9 }).length };
  });
}

// The loads of both pages on both profiles take turns, and each load of the
// site is weighed against the load of the baseline right after it: a busy
// moment of a shared machine then falls on both alike.
async function chromiumRound(browser, site, baseline) {
  const times = PROFILES.map(() => ({ game: [], baseline: [], ratios: [] }));
  for (let run = -1; run < RUNS; ++run) {
    for (const [k, profile] of PROFILES.entries()) {
      const game = await firstPromptMs(browser, site.url, profile);
      const quick = await firstPromptMs(browser, baseline.url, profile);
      if (run < 0) continue; // the first loads only warm the browser up
      times[k].game.push(game);
      times[k].baseline.push(quick);
      times[k].ratios.push(game / quick);
    }
  }
  return times;
}

// What a first visit in a fresh context moves from nginx, headers included,
// once the page shows its first prompt (and its worker has kept the files,
// with `worker`) and nothing more is asked for over a second; and what the
// files asked for weigh as they are, each once.
async function firstVisitBytes(browser, site, folder, worker) {
  const from = site.sent.length;
  const context = await browser.playwright.newContext();
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() =>
    document.querySelector(".xterm-rows")?.textContent.includes("Inserisci le coordinate"),
  );
  if (worker) await page.evaluate(() => navigator.serviceWorker.ready);
  for (let count = -1; count !== site.sent.length;) {
    count = site.sent.length;
    await page.waitForTimeout(1000);
  }
  await context.close();
  const sent = site.sent.slice(from);
  const files = new Set(sent.map(({ file }) => path.join(folder, file.slice(SUBFOLDER.length))));
  return {
    moved: sent.reduce((sum, { bytes }) => sum + bytes, 0),
    files: [...files].reduce((sum, file) => sum + fs.statSync(file).size, 0),
  };
}

const kib = (bytes) => (bytes / 1024).toFixed(1);

const rows = [];
let missed = 0;
function report(target, figure, measured, wanted, met) {
  if (met === false) missed += 1;
  const verdict = met === undefined ? "-" : met ? "yes" : "**no**";
  rows.push(`| ${target} | ${figure} | ${measured} | ${wanted} | ${verdict} |`);
}

// One row for the rounds of a page and engine: the round of the median ratio,
// and the ratios of them all.
function reportFirstPrompt(where, rounds) {
  const sorted = [...rounds].sort((a, b) => a.ratio - b.ratio);
  const middle = sorted[Math.floor((sorted.length - 1) / 2)];
  const ratios = rounds.map((round) => round.ratio.toFixed(2)).join(", ");
  report(
    1,
    `time to the first prompt ${where}; the median of ${rounds.length} such rounds`,
    `${middle.gameMs.toFixed(1)} ms vs ${middle.baselineMs.toFixed(1)} ms: ` +
      `${middle.ratio.toFixed(2)} times (rounds: ${ratios})`,
    `at most ${FIRST_PROMPT_RATIO} times`,
    middle.ratio <= FIRST_PROMPT_RATIO,
  );
}

const site = await serveSite();
const baseline = await serveSite(BASELINE_DIR);
const browser = await ENGINES.chromium.launch();
const versions = [`Chromium ${browser.version} (headless)`];
try {
  const game = await GamePage.open(browser, site);
  const title = await game.page.title();
  const screen = (await game.rows()).slice(0, 22);
  writeBaseline(screen, title);
  await game.page.close();

  const engines = {
    siteDir: SITE_DIR,
    baselineDir: BASELINE_DIR,
    runs: RUNS,
    watch: watchFirstPrompt,
    viewport: PROFILES[0].context.viewport,
  };
  const chromiumRounds = PROFILES.map(() => []);
  const engineRounds = new Map();
  for (let round = 0; round < ROUNDS; ++round) {
    for (const [k, times] of (await chromiumRound(browser, site, baseline)).entries()) {
      chromiumRounds[k].push({
        gameMs: median(times.game),
        baselineMs: median(times.baseline),
        ratio: median(times.ratios),
      });
    }
    for (const engine of await firstPromptsInEngines(OTHER_ENGINES, engines)) {
      if (!engineRounds.has(engine.engine)) {
        engineRounds.set(engine.engine, []);
        versions.push(`${engine.engine} ${engine.version}`);
      }
      const [gameMs, baselineMs] = [median(engine.gameMs), median(engine.baselineMs)];
      engineRounds.get(engine.engine).push({ gameMs, baselineMs, ratio: gameMs / baselineMs });
    }
  }
  for (const [k, profile] of PROFILES.entries()) {
    reportFirstPrompt(
      `on the ${profile.name}: medians of ${RUNS} loads each in a fresh context, ` +
        "and of the ratios of each load to the baseline's next",
      chromiumRounds[k],
    );
  }
  for (const [engine, rounds] of engineRounds) {
    reportFirstPrompt(
      `in ${engine}, desktop 1280×800: medians of ${RUNS} loads each in a fresh browser`,
      rounds,
    );
  }

  const weight = siteWeight();
  const total = weight.reduce((sum, entry) => sum + entry.gzipped, 0);
  const files = weight
    .map((entry) => `${entry.file} ${(entry.gzipped / 1024).toFixed(1)}`)
    .join(", ");
  report(
    2,
    "the site gzipped, each file at level 9",
    `${(total / 1024).toFixed(1)} KiB (${files})`,
    "at most 250 KiB",
    total <= SITE_LIMIT_BYTES,
  );

  // Behind nginx with the shipped configuration, both pages alike.
  const nginxSite = await serveSiteWithNginx(SUBFOLDER);
  const nginxBaseline = await serveSiteWithNginx(SUBFOLDER, BASELINE_DIR);
  try {
    const visit = await firstVisitBytes(browser, nginxSite, SITE_DIR, true);
    const quickVisit = await firstVisitBytes(browser, nginxBaseline, BASELINE_DIR, false);
    report(
      "-",
      "the bytes a first visit moves behind nginx, its service worker's copies and the headers " +
        "included, as nginx counted them",
      `${kib(visit.moved)} KiB for files of ${kib(visit.files)} KiB ` +
        `(baseline page: ${kib(quickVisit.moved)} KiB for ${kib(quickVisit.files)} KiB)`,
      "-",
    );
    const slow = { game: [], baseline: [] };
    for (let run = -1; run < RUNS; ++run) {
      const game = await firstPromptMs(browser, nginxSite.url, SLOW_LINK);
      const quick = await firstPromptMs(browser, nginxBaseline.url, SLOW_LINK);
      if (run < 0) continue;
      slow.game.push(game);
      slow.baseline.push(quick);
    }
    const [game, quick] = [median(slow.game), median(slow.baseline)];
    report(
      "-",
      `time to the first prompt behind nginx, ${SLOW_LINK.name}: medians of ${RUNS} loads ` +
        "each in a fresh context",
      `${game.toFixed(1)} ms vs ${quick.toFixed(1)} ms: ${(game / quick).toFixed(2)} times`,
      "-",
    );
  } finally {
    await nginxSite.close();
    await nginxBaseline.close();
  }

  const baselinePage = await browser.playwright.newPage();
  await baselinePage.goto(baseline.url);
  const quiet = await idleWork(baselinePage);
  const waits = [];
  const idle = await GamePage.open(browser, site);
  waits.push(["the ship prompt", await idleWork(idle.page.playwright)]);
  const settings = buildSettings();
  await idle.startBattle(FLEET);
  await idle.typeLine(settings.hiddenWord);
  waits.push(["a key read", await idleWork(idle.page.playwright)]);
  for (const code of settings.hiddenKeys) await idle.press(keyForCode(code));
  for (const [wait, work] of waits) {
    report(
      3,
      `the page's work over ${IDLE_MS / 1000} s at ${wait}`,
      `scripts ${work.script.toFixed(2)} ms; all tasks ${work.tasks.toFixed(1)} ms ` +
        `(baseline page idle: ${quiet.script.toFixed(2)} ms, ${quiet.tasks.toFixed(1)} ms)`,
      "no script runs",
      work.script < 0.01,
    );
  }
} finally {
  await browser.close();
  await site.close();
  await baseline.close();
}

console.log(`Measured on ${os.cpus().length} processors, ${versions.join(", ")}.\n`);
console.log("| target | figure | measured | wanted | met |\n|---|---|---|---|---|");
console.log(rows.join("\n"));
process.exitCode = missed ? 1 : 0;
