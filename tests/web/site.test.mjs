// The site as an installed page: its icons and manifest, its service worker
// (offline after one visit, a rebuilt site taking over whole), and the
// security policy it holds itself to.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  GamePage,
  lacks,
  launchChromiumWithProfile,
  serveSite,
  useSiteAndBrowser,
} from "./harness.mjs";
import { cannotRebuild, takesRebuiltSite, workerActive } from "./rebuilt_site.mjs";

const shared = useSiteAndBrowser();

test(
  "is installable, with the icon drawn at 192 and 512 pixels and as a drawing",
  { skip: lacks("devtools") },
  async () => {
    const context = await launchChromiumWithProfile();
    try {
      const page = await context.newPage();
      await page.goto(shared.site.url);
      await workerActive(page);
      const session = await context.newCDPSession(page);
      const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, []);

      const icons = await page.evaluate(async () => {
        const link = document.querySelector("link[rel=manifest]");
        const manifest = await (await fetch(link.href)).json();
        const favicon = document.querySelector("link[rel=icon]").getAttribute("href");
        return Promise.all(
          manifest.icons.map(async ({ src, sizes }) => {
            const image = new Image();
            image.src = new URL(src, link.href);
            await image.decode();
            // The red of the hit, in the lower right corner of the drawing.
            const canvas = document.createElement("canvas");
            canvas.width = canvas.height = 64;
            const context2d = canvas.getContext("2d");
            context2d.drawImage(image, 0, 0, 64, 64);
            const [red, green, blue] = context2d.getImageData(52, 52, 1, 1).data;
            const size = `${image.naturalWidth}x${image.naturalHeight}`;
            return { src, sizes, size, hit: [red, green, blue], favicon: src === favicon };
          }),
        );
      });
      assert.deepEqual(
        icons.map(({ src, sizes }) => [src, sizes]),
        [
          ["torlesk-192.png", "192x192"],
          ["torlesk-512.png", "512x512"],
          ["torlesk.svg", "any"],
        ],
      );
      for (const { src, sizes, size, hit, favicon } of icons) {
        assert.ok(src.endsWith(".svg") ? favicon : size === sizes, JSON.stringify(icons));
        assert.ok(hit[0] > 200 && hit[1] < 120 && hit[2] < 100, `the hit's red in ${src}`);
      }
    } finally {
      await context.close();
    }
  },
);

test("after one visit reloads and plays with no network at all", async (t) => {
  const site = await serveSite();
  try {
    const game = await GamePage.open(shared.browser, site);
    if (!(await game.page.evaluate(() => "serviceWorker" in navigator))) {
      t.skip(`${shared.browser.engine.name} gives a page on 127.0.0.1 no service worker`);
      return;
    }
    await workerActive(game.page);
    site.offline = true;
    await game.page.goto(site.url);
    await game.waitForFirstPrompt();
    await game.typeLine("C3");
    await game.waitForText("mettere la 2ª ");
    assert.equal(await game.mark("C3"), "+");
    assert.deepEqual(await game.errors(), []);
  } finally {
    await site.close();
  }
});

test(
  "takes a rebuilt site at the same address in the background, whole, for the next visit",
  { skip: cannotRebuild },
  async () => {
    const site = await serveSite();
    try {
      await takesRebuiltSite(shared.browser, site);
    } finally {
      await site.close();
    }
  },
);

test("holds to its security policy: no inline script, no eval, no image from elsewhere", async () => {
  const game = await GamePage.open(shared.browser, shared.site);
  await game.page.evaluate(() => {
    const script = document.createElement("script");
    script.textContent = "window.ran = 'inline';";
    document.head.append(script);
    setTimeout("window.ran = 'eval';");
    new Image().src = "http://127.0.0.2:9/elsewhere.png";
  });
  let errors = [];
  for (const deadline = Date.now() + 5000; errors.length < 3 && Date.now() < deadline;) {
    await game.page.wait(20);
    errors = await game.errors();
  }
  assert.deepEqual(errors.sort(), [
    "img-src refused http://127.0.0.2:9/elsewhere.png",
    "script-src refused eval",
    "script-src-elem refused inline",
  ]);
  assert.equal(await game.page.evaluate(() => window.ran ?? "nothing"), "nothing");
});
