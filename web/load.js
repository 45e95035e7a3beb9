// Fetching and compiling the game once per page, and a new instance of it
// for every run; any failure of either rejects, for the page to say so.
export const LOAD_FAILURE = "Non e' stato possibile caricare il gioco. Ricarica la pagina.";

async function compile(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status} ${response.statusText}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

// The module's factory and its compiled WebAssembly, fetched side by side
// from the moment this module runs: the page runs it on its own, ahead of the
// terminal's scripts, so that the game downloads while they load. A preload
// link would start as early, but WebKit downloads a preloaded file again for
// fetch().
const loaded = Promise.all([
  import("./torlesk.js"),
  compile(new URL("torlesk.wasm", import.meta.url)),
]).then(([{ default: create }, compiled]) => ({ create, compiled }));
loaded.catch(() => {}); // reported once the page awaits it

export function loadGame() {
  return loaded;
}

// A new instance of the game; rejects, rather than waits, when the
// WebAssembly cannot be instantiated. The instance is made at once, so that
// the game writes its first screen in the task that finds it loaded, ready
// for the terminal to go on the page with it.
export function instantiate({ create, compiled }, options) {
  return new Promise((resolve, reject) => {
    const instantiateWasm = (imports, ready) => {
      try {
        ready(new WebAssembly.Instance(compiled, imports), compiled);
      } catch (error) {
        reject(error);
      }
      return {};
    };
    create({ ...options, instantiateWasm }).then(resolve, reject);
  });
}
