// Fetching and compiling the game once per page, and a new instance of it
// for every run; any failure of either rejects, for the page to say so.
export const LOAD_FAILURE = "Non e' stato possibile caricare il gioco. Ricarica la pagina.";

async function compile(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status} ${response.statusText}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

// The module's factory and its compiled WebAssembly, fetched side by side.
export async function loadGame() {
  const [{ default: create }, compiled] = await Promise.all([
    import("./torlesk.js"),
    compile(new URL("torlesk.wasm", import.meta.url)),
  ]);
  return { create, compiled };
}

// A new instance of the game; rejects, rather than waits, when the
// WebAssembly cannot be instantiated.
export function instantiate({ create, compiled }, options) {
  return new Promise((resolve, reject) => {
    const instantiateWasm = (imports, ready) => {
      WebAssembly.instantiate(compiled, imports).then(
        (instance) => ready(instance, compiled),
        reject,
      );
      return {};
    };
    create({ ...options, instantiateWasm }).then(resolve, reject);
  });
}
