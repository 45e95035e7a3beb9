// The built site behind Debian's nginx with the shipped configuration, as a
// host publishes it: at the root of a host or under a path. nginx runs
// unprivileged, on a free loopback port, in a folder of its own in the build
// folder, and never outlives the process that started it.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { freePort } from "./engines.mjs";
import { BUILD_DIR, SITE_DIR } from "./harness.mjs";

const CONFIG_DIR = fileURLToPath(new URL("../../dist/nginx/", import.meta.url));
const BROTLI_MODULE = "/usr/lib/nginx/modules/ngx_http_brotli_static_module.so";
// Whether this nginx sends the site's Brotli copies.
export const BROTLI = fs.existsSync(BROTLI_MODULE);
// Debian's nobody and nogroup: what nginx runs as when the tests run as
// root, unless the site lies in a folder that nobody may not read.
const NOBODY = 65534;
const nobodyReads = (file) =>
  spawnSync("test", ["-r", file], { uid: NOBODY, gid: NOBODY }).status === 0;
const START_MS = 10000;

// The http block is Debian's stock one in what matters here: its mime.types
// and gzip on. The site's folder is a link, so that `serve` can swap it.
function configuration(port, location, folder) {
  const site = location === "/" ? `root ${folder};` : `alias ${folder}/;`;
  const temp = ["client_body", "proxy", "fastcgi", "uwsgi", "scgi"];
  return `daemon off;
master_process off;
pid nginx.pid;
error_log error.log;
${BROTLI ? `load_module ${BROTLI_MODULE};` : ""}
events {
  worker_connections 64;
}
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  gzip on;
  log_format sent '$uri $bytes_sent';
  access_log access.log sent;
  ${temp.map((kind) => `${kind}_temp_path ${kind}-temp;`).join("\n  ")}
  server {
    listen 127.0.0.1:${port};
    location ${location} {
      ${site}
      include ${CONFIG_DIR}torlesk.conf;
      ${BROTLI ? `include ${CONFIG_DIR}torlesk-brotli.conf;` : ""}
    }
  }
}
`;
}

// nginx in the background, killed by its shell as soon as our end of the
// shell's standard input closes: when we stop it, and when this process
// ends in any way, killed included. The shell ends with nginx.
const GUARD =
  'exec 3<&0; nginx "$@" </dev/null & nginx=$!; { read -r _ <&3; kill "$nginx"; } & ' +
  'watcher=$!; wait "$nginx"; status=$?; kill "$watcher" 2>/dev/null; exit "$status"';

async function start(folder, location, asNobody) {
  const port = await freePort();
  fs.writeFileSync(
    path.join(folder, "nginx.conf"),
    configuration(port, location, `${folder}/site`),
  );
  if (asNobody) fs.chownSync(folder, NOBODY, NOBODY);
  const options = ["-p", `${folder}/`, "-c", "nginx.conf", "-e", `${folder}/error.log`];
  const shell = spawn("sh", ["-c", GUARD, "sh", ...options], {
    stdio: ["pipe", "ignore", "ignore"],
    ...(asNobody && { uid: NOBODY, gid: NOBODY }),
  });
  const exited = new Promise((resolve) => shell.on("exit", resolve));
  let ended = false;
  exited.then(() => (ended = true));
  // nginx writes its pid file once it listens, and never if it cannot.
  for (const deadline = Date.now() + START_MS; !ended && Date.now() < deadline;) {
    if (fs.existsSync(path.join(folder, "nginx.pid"))) return { port, shell, exited };
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  shell.stdin.end();
  await exited;
  const log = fs.readFileSync(path.join(folder, "error.log"), "utf8");
  // Another test run may have taken the port between its choice and nginx.
  if (log.includes("Address already in use")) return null;
  throw new Error(`nginx did not start:\n${log}`);
}

// Serves the site (or another folder) at `location`, "/" or a path ending
// in "/"; the same interface as serveSite's, with the paths asked for as
// nginx logged them, index.html for a folder. `sent` gives each with the
// bytes sent for it, headers included.
export async function serveSiteWithNginx(location, root = SITE_DIR) {
  const folder = fs.mkdtempSync(path.join(BUILD_DIR, "nginx-"));
  const link = path.join(folder, "site");
  const serve = (target) => {
    fs.symlinkSync(path.resolve(target), `${link}.new`);
    fs.renameSync(`${link}.new`, link);
  };
  serve(root);
  const asNobody = process.getuid() === 0 && nobodyReads(path.join(root, "index.html"));
  let running = null;
  try {
    for (let attempt = 0; !running && attempt < 5; ++attempt)
      running = await start(folder, location, asNobody);
    if (!running) throw new Error("nginx found no free port");
  } catch (error) {
    fs.rmSync(folder, { recursive: true, force: true });
    throw error;
  }
  const accessLog = path.join(folder, "access.log");
  return {
    url: `http://127.0.0.1:${running.port}${location}`,
    get sent() {
      const lines = fs.readFileSync(accessLog, "utf8").split("\n").filter(Boolean);
      return lines.map((line) => {
        const [file, bytes] = line.split(" ");
        return { file, bytes: Number(bytes) };
      });
    },
    get requests() {
      return this.sent.map(({ file }) => file);
    },
    serve,
    async close() {
      running.shell.stdin.end();
      await running.exited;
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}
