// A rebuilt site put at the address of the one a browser knows: fetched in
// the background on the next visit, whole, and shown from the visit after,
// with no page ever mixing the files of two builds. Chromium only: the
// files a page got are read back through its DevTools protocol.
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { GamePage, PlaywrightPage, SITE_DIR, lacks } from "./harness.mjs";

const KEYS_SITE = process.env.TORLESK_WEB_KEYS_BUILD_DIR;

// The test's `skip`.
export const cannotRebuild =
  lacks("devtools") ||
  (!KEYS_SITE && "needs TORLESK_WEB_KEYS_BUILD_DIR, the second site of make test-web");

const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

// Waits until the page's service worker is installed and in charge of its
// folder: the next visit is served by it.
export function workerActive(page) {
  return page.evaluate(async () => (await navigator.serviceWorker.ready).active.state);
}

// Opens the game, and gives the files the page got, by name, as it got them.
async function visit(context, site) {
  const bodies = {};
  const record = (response) => {
    if (response.request().serviceWorker()) return; // the worker's own fetches
    bodies[response.url().slice(site.url.length) || "index.html"] = response.body();
  };
  context.on("response", record);
  const game = await GamePage.visit(await PlaywrightPage.open(context), site);
  await game.waitForFirstPrompt();
  context.off("response", record);
  const files = {};
  for (const [file, body] of Object.entries(bodies)) files[file] = sha256(await body);
  return { game, files };
}

const fileOf = (folder, file) => sha256(fs.readFileSync(path.join(folder, file)));

// Every file the page got is the one of `folder`.
function assertFilesOf(folder, files) {
  assert.ok(["index.html", "page.js", "torlesk.js", "torlesk.wasm"].every((file) => file in files));
  for (const [file, hash] of Object.entries(files)) {
    assert.equal(hash, fileOf(folder, file), `${file} of ${folder}`);
  }
}

// Waits until the site's registration has a new worker installed and
// waiting, asking from `page`.
function workerWaiting(page, scope) {
  return page.evaluate(async (scope) => {
    const registration = await navigator.serviceWorker.getRegistration(scope);
    while (registration.waiting?.state !== "installed") {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }, scope);
}

// Closes `page`, the last of the old build's, and waits until the worker
// that waited has taken over: watched through the DevTools protocol from a
// blank page, since at the root of a host any page of the site would be one
// of the old build's.
async function closeLastOldPage(context, page) {
  const blank = await context.newPage();
  const session = await context.newCDPSession(blank);
  const waited = new Set();
  const activated = new Promise((resolve) =>
    session.on("ServiceWorker.workerVersionUpdated", ({ versions }) => {
      for (const { versionId, status } of versions) {
        if (status === "installed") waited.add(versionId);
        else if (status === "activated" && waited.has(versionId)) resolve();
      }
    }),
  );
  await session.send("ServiceWorker.enable"); // after the versions as they are
  await page.close();
  await activated;
  await blank.close();
}

// Plays the three visits in a new context of the browser, the third to its
// first ship; `site` serves the site and can `serve` another folder.
export async function takesRebuiltSite(browser, site) {
  const rebuilt = path.join(path.resolve(KEYS_SITE), "site");
  assert.notEqual(fileOf(SITE_DIR, "torlesk.wasm"), fileOf(rebuilt, "torlesk.wasm"));
  const context = await browser.playwright.newContext();
  try {
    const first = await visit(context, site);
    await workerActive(first.game.page);
    await first.game.page.playwright.close();
    site.serve(rebuilt);

    const second = await visit(context, site);
    await workerWaiting(second.game.page, site.url);
    assertFilesOf(SITE_DIR, second.files);
    await closeLastOldPage(context, second.game.page.playwright);

    const third = await visit(context, site);
    assertFilesOf(rebuilt, third.files);
    await third.game.typeLine("C3");
    await third.game.waitForText("mettere la 2ª ");
    const errors = [first, second, third].map((visit) => visit.game.page.pageErrors);
    assert.deepEqual(errors.flat(), []);
  } finally {
    await context.close();
  }
}
