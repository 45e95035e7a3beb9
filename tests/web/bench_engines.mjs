// The first prompt in the engines beside Chromium, each against the baseline
// page in the same engine. Classic WebDriver runs no script before a page's
// own, so the watch on the rows goes into copies of both pages instead, as
// their first script: the same in every engine.
import fs from "node:fs";
import path from "node:path";
import { ENGINES } from "./engines.mjs";
import { BUILD_DIR, serveSite } from "./harness.mjs";

const WATCHED_DIR = path.join(BUILD_DIR, "bench-engines");
const WATCH_FILE = "first-prompt.js";
const PROMPT_MS = 30000;
const POLL_MS = 20;

function watchedCopy(from, name, watch) {
  const to = path.join(WATCHED_DIR, name);
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(from, to, { recursive: true });
  fs.writeFileSync(path.join(to, WATCH_FILE), `(${watch})();\n`);
  const index = path.join(to, "index.html");
  const html = fs.readFileSync(index, "utf8");
  fs.writeFileSync(index, html.replace("<head>", `<head>\n<script src="${WATCH_FILE}"></script>`));
  return to;
}

// What `read` gives once it is neither null nor undefined, asked for every
// POLL_MS; throws, naming `what`, when PROMPT_MS pass with nothing.
export async function polled(read, what) {
  for (const deadline = Date.now() + PROMPT_MS; Date.now() < deadline;) {
    const value = await read();
    if (value !== null && value !== undefined) return value;
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
  throw new Error(`no ${what} within ${PROMPT_MS} ms`);
}

// A load in a fresh page: the page's clock when the rows showed the prompt.
async function firstPromptMs(browser, url, viewport) {
  const page = await browser.newPage({ viewport });
  try {
    await page.goto(url);
    return await polled(
      () => page.evaluate(() => window.firstPromptMs ?? null),
      `first prompt in ${browser.engine.name} at ${url}`,
    );
  } finally {
    await page.close();
  }
}

// For each engine named, `runs` loads of the site and of the baseline, one
// after the other, after one of each to warm up, at the viewport given.
// `watch` runs in the page and sets window.firstPromptMs.
export async function firstPromptsInEngines(
  names,
  { siteDir, baselineDir, runs, watch, viewport },
) {
  const site = await serveSite(watchedCopy(siteDir, "site", watch));
  const baseline = await serveSite(watchedCopy(baselineDir, "baseline", watch));
  const measured = [];
  try {
    for (const name of names) {
      const browser = await ENGINES[name].launch();
      try {
        const gameMs = [];
        const baselineMs = [];
        await firstPromptMs(browser, site.url, viewport);
        await firstPromptMs(browser, baseline.url, viewport);
        for (let run = 0; run < runs; ++run) {
          gameMs.push(await firstPromptMs(browser, site.url, viewport));
          baselineMs.push(await firstPromptMs(browser, baseline.url, viewport));
        }
        measured.push({
          engine: browser.engine.name,
          version: browser.version,
          gameMs,
          baselineMs,
        });
      } finally {
        await browser.close();
      }
    }
  } finally {
    await site.close();
    await baseline.close();
  }
  return measured;
}
