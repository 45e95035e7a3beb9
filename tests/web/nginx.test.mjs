// The site as a host publishes it: behind Debian's nginx with the shipped
// configuration, at the root of a host and under a path. The types, the
// headers and the precompressed bodies it sends, a whole game within the
// security policy, a page of another site that frames it in vain, and a
// rebuilt site at the same address.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { after, afterEach, before, describe, test } from "node:test";
import zlib from "node:zlib";
import {
  FLEET,
  GamePage,
  SITE_DIR,
  SUBFOLDER,
  buildSettings,
  launchBrowser,
  serveSite,
  siteFiles,
} from "./harness.mjs";
import { BROTLI, serveSiteWithNginx } from "./nginx.mjs";
import { cannotRebuild, takesRebuiltSite } from "./rebuilt_site.mjs";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

// The page's own policy, from its meta element, and what only a header can
// add to it.
const META_POLICY = fs
  .readFileSync(path.join(SITE_DIR, "index.html"), "utf8")
  .match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
const POLICY = `${META_POLICY}; frame-ancestors 'none'`;

const PLACES = { "at the root of a host": "/", "under a path": SUBFOLDER };

const shared = { sites: {} };
before(async () => {
  shared.browser = await launchBrowser();
  for (const [place, location] of Object.entries(PLACES)) {
    shared.sites[place] = await serveSiteWithNginx(location);
  }
});
afterEach(() => shared.browser.closePages());
after(async () => {
  await shared.browser?.close();
  for (const site of Object.values(shared.sites)) await site.close();
});

// A GET as it goes over the wire, the body as sent.
function get(url, headers) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { headers }, (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => {
          const { statusCode: status, headers } = response;
          resolve({ status, headers, body: Buffer.concat(chunks) });
        });
      })
      .on("error", reject);
  });
}

// The encodings a browser may take, and what nginx should send each with:
// the build's copy as it is, or the file itself.
const ENCODINGS = [
  { accept: "gzip, deflate, br", encoding: BROTLI ? "br" : "gzip" },
  { accept: "gzip, deflate", encoding: "gzip" },
  { accept: "identity", encoding: undefined },
];
const COPY = { br: ".br", gzip: ".gz" };
const DECODE = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };

// Every file of the site, and the folder's address for its index.html.
async function assertServesSite(site) {
  const files = siteFiles();
  assert.ok(files.includes("torlesk.webmanifest") && files.includes("torlesk.wasm"), files);
  for (const file of [...files, ""]) {
    const name = file || "index.html";
    const original = fs.readFileSync(path.join(SITE_DIR, name));
    const compressible = !name.endsWith(".png");
    for (const { accept, encoding } of ENCODINGS) {
      const sent = await get(site.url + file, { "accept-encoding": accept });
      const what = `${name} for ${accept}`;
      assert.equal(sent.status, 200, what);
      assert.equal(sent.headers["content-type"], TYPES[path.extname(name)], what);
      assert.equal(sent.headers["cache-control"], "no-cache", what);
      assert.equal(sent.headers["content-security-policy"], POLICY, what);
      assert.equal(sent.headers["x-content-type-options"], "nosniff", what);
      assert.equal(sent.headers["referrer-policy"], "no-referrer", what);
      const used = compressible ? encoding : undefined;
      assert.equal(sent.headers["content-encoding"], used, what);
      if (compressible) assert.equal(sent.headers.vary, "Accept-Encoding", what);
      if (used) {
        const copy = fs.readFileSync(path.join(SITE_DIR, name + COPY[used]));
        assert.ok(sent.body.equals(copy), `${what}: the build's ${COPY[used]} copy as it is`);
        assert.ok(DECODE[used](copy).equals(original), `${what}: the copy holds the file`);
      } else {
        assert.ok(sent.body.equals(original), what);
      }
      // Checked again with its ETag, an unchanged file sends no body.
      assert.match(sent.headers.etag ?? "", /^"[^"]+"$/, what);
      const again = await get(site.url + file, {
        "accept-encoding": accept,
        "if-none-match": sent.headers.etag,
      });
      assert.equal(again.status, 304, what);
    }
  }
}

// A page of another site that frames `site`: the paths the framed site was
// asked for, once it was asked for one and then nothing more for 500 ms.
async function framedBy(site) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "torlesk-framing-"));
  const framing = await serveSite(folder);
  try {
    fs.writeFileSync(
      path.join(folder, "index.html"),
      `<!DOCTYPE html><title>Un altro sito</title><iframe src="${site.url}"></iframe>\n`,
    );
    const page = await shared.browser.newPage();
    const before = site.requests.length;
    await page.goto(framing.url);
    for (const deadline = Date.now() + 10000; site.requests.length === before;) {
      assert.ok(Date.now() < deadline, "the framed page was never asked for");
      await page.wait(50);
    }
    for (let count = -1; count !== site.requests.length;) {
      count = site.requests.length;
      await page.wait(500);
    }
    return site.requests.slice(before);
  } finally {
    await framing.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

for (const [place, location] of Object.entries(PLACES)) {
  describe(`behind nginx, ${place}`, () => {
    const site = () => shared.sites[place];

    test("sends every file with its type, its headers and the build's compressed copy", () =>
      assertServesSite(site()));

    test("plays a whole game within the policy of the page and of the header", async () => {
      const game = await GamePage.open(shared.browser, site());
      await game.startBattle(FLEET);
      await game.winBattle(buildSettings());
      assert.ok((await game.rows()).includes("Hai vinto!"), await game.screen());
      assert.deepEqual(await game.errors(), []);
    });

    test("is refused in a frame of another site's page, as the plain server is not", async () => {
      assert.deepEqual(await framedBy(site()), [`${location}index.html`]);
      const plain = await serveSite();
      try {
        assert.ok((await framedBy(plain)).includes(`${SUBFOLDER}page.js`), plain.requests);
      } finally {
        await plain.close();
      }
    });

    test(
      "takes a rebuilt site at the same address in the background, whole, for the next visit",
      { skip: cannotRebuild },
      async () => {
        const rebuilding = await serveSiteWithNginx(location);
        try {
          await takesRebuiltSite(shared.browser, rebuilding);
        } finally {
          await rebuilding.close();
        }
      },
    );
  });
}
