// Opens the page on a phone's viewport in headless Chromium, waits for the built-in player's
// first report line and compares it with the native build's line for the same seed.
//   node FirstLevel.mjs URL NATIVE_LINE
import { createRequire } from "node:module";
const require = createRequire(import.meta.url);
const puppeteer = require("puppeteer-core");

const [url, nativeLine] = process.argv.slice(2);
// Wall time differs between any two runs. The page's maths rounds unlike the native build's, so
// the beads part ways after the first contacts and the level takes a little longer or shorter:
// as for arm64 (tools/compare-play), play time must stay within a tenth of native, the rest exact.
const kUntimed = new Set(["wallMs", "simSeconds", "frames"]);
const kPlayTimeTolerance = 0.1;
const kPatience = 300_000;

function exactPart(report) {
  return Object.fromEntries(Object.entries(report).filter(([k]) => !kUntimed.has(k)));
}

function differences(web, native) {
  const keys = new Set([...Object.keys(web), ...Object.keys(native)]);
  const found = [...keys].filter((k) => JSON.stringify(web[k]) !== JSON.stringify(native[k]))
    .map((k) => `${k}: web ${JSON.stringify(web[k])}, native ${JSON.stringify(native[k])}`);
  return found;
}

function compare(webLine, nativeLine) {
  const web = JSON.parse(webLine), native = JSON.parse(nativeLine);
  const found = differences(exactPart(web), exactPart(native));
  const drift = web.simSeconds / native.simSeconds - 1;
  console.log(`play time: web ${web.simSeconds} s (${web.frames} frames), native ` +
              `${native.simSeconds} s (${native.frames} frames), ${(drift * 100).toFixed(1)}%`);
  if (!(Math.abs(drift) <= kPlayTimeTolerance))
    found.push(`simSeconds: off by more than ${kPlayTimeTolerance * 100}%`);
  return found;
}

const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
let failed = false;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                           hasTouch: true });
  const problems = [];
  page.on("pageerror", (e) => problems.push(e.message));
  const firstReport = new Promise((resolve) => {
    page.on("console", (m) => {
      const text = m.text();
      if (text.startsWith("{")) resolve(text);
      else if (m.type() === "warning" || m.type() === "error") problems.push(text);
    });
  });
  const opened = Date.now();
  await page.goto(url, { waitUntil: "load" });
  const line = await Promise.race([
    firstReport,
    new Promise((_, reject) => setTimeout(() => reject(new Error("no report line")), kPatience)),
  ]);
  const seconds = (Date.now() - opened) / 1000;
  console.log(`page: ${line}`);
  console.log(`native: ${nativeLine}`);
  console.log(`first level reported ${seconds.toFixed(1)} s after the page opened`);
  for (const p of problems) console.log(`page said: ${p}`);
  const diff = compare(line, nativeLine);
  if (diff.length) {
    failed = true;
    console.log("FAIL: the page's report differs from the native build's:\n  " + diff.join("\n  "));
  } else {
    console.log("ok: the page's report matches the native build's");
  }
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
