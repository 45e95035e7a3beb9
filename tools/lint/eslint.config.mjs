// ESLint's recommended rules over the JavaScript of the browser build and its
// tests, each file with the globals of where it runs.
import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["**/node_modules/", "build*/"] },
  js.configs.recommended,
  { rules: { eqeqeq: ["error", "smart"], "prefer-const": "error" } },
  {
    files: ["web/**/*.{js,mjs}"],
    languageOptions: { globals: globals.browser },
  },
  {
    // Emscripten's library format: a script that uses the runtime's globals,
    // and its own $torleskWait under the name the runtime gives it.
    files: ["console/web_console.js"],
    languageOptions: {
      sourceType: "script",
      globals: {
        ...globals.browser,
        mergeInto: "readonly",
        LibraryManager: "readonly",
        Module: "readonly",
        HEAPU8: "readonly",
        Asyncify: "readonly",
        torleskWait: "readonly",
      },
    },
  },
  {
    // Node's, and the browser's in the functions the tests run in the page.
    files: ["tests/web/**/*.{js,mjs}"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
