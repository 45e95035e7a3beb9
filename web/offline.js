// After one visit the page loads and plays with no network, from the files
// its service worker keeps; on every visit online the worker looks for a
// rebuilt site at once. Without service workers (a page not served over
// HTTPS, some private windows) the game plays all the same, online.
async function register() {
  let registration;
  try {
    registration = await navigator.serviceWorker.register(
      new URL("service-worker.js", import.meta.url),
    );
  } catch (error) {
    console.warn("Torlesk will not play offline:", error);
    return;
  }
  registration.update().catch(() => {}); // offline: the kept build plays on
}

export function keepOffline() {
  if ("serviceWorker" in navigator) register();
}
