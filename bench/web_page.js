// The published demo page against its budget: its size (under 10 MB with the soundfont), the
// time from opening it to its first screen waiting for a key, and the CPU it uses while it
// waits. Each figure beside a baseline taken in the same run in the same browser: a page of
// the same size that only holds its payload (the cost of reading that much HTML), and an
// empty page left open as long (what an idle tab costs anyway).
//
//   node bench/web_page.js            (after scripts/build-web.sh; not run by CI)
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const helpers = require('../tests/web/published_page.js');

const idleSeconds = 5;
const runs = 5;

// From opening the page to its first frame (the demo's title picture), and to its first
// wait for a key (after the demo's own delay of 1.2 s).
async function timeToFirstScreen(browser, file) {
  const page = await browser.newPage();
  const start = Date.now();
  await page.goto('file://' + file, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.kivPlayer && window.kivPlayer.frames > 0, { polling: 'raf' });
  const ms = Date.now() - start;
  await helpers.waitForWait(page, 1);
  const state = await page.evaluate(() => window.kivPlayer);
  if (state.waitKind === 'delay') await helpers.waitForWait(page, 2);
  return { page, ms, waitMs: Date.now() - start };
}

async function timeToLoad(browser, file) {
  const page = await browser.newPage();
  const start = Date.now();
  await page.goto('file://' + file, { waitUntil: 'load' });
  const ms = Date.now() - start;
  await page.close();
  return ms;
}

// Seconds of the renderer's work (its tasks) over `seconds` of waiting.
async function busySeconds(page, seconds) {
  const before = await page.metrics();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await page.metrics();
  return after.TaskDuration - before.TaskDuration;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

(async () => {
  const demo = path.join(helpers.root, 'build', 'demo');
  const file = helpers.publish(demo);
  const size = fs.statSync(file).size;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kiv-bench-'));
  const inert = path.join(work, 'inert.html');
  // The same bytes, the payload left as data and no script run.
  fs.writeFileSync(inert, fs.readFileSync(file, 'latin1').replace(/<script>[\s\S]*?<\/script>/g, ''), 'latin1');
  const empty = path.join(work, 'empty.html');
  fs.writeFileSync(empty, '<!doctype html><title>empty</title>');

  const browser = await helpers.launch();
  const firsts = [], waits = [], loads = [];
  let waiting = null;
  for (let i = 0; i < runs; ++i) {
    loads.push(await timeToLoad(browser, inert));
    const { page, ms, waitMs } = await timeToFirstScreen(browser, file);
    firsts.push(ms);
    waits.push(waitMs);
    if (waiting) await waiting.close();
    waiting = page;
  }
  const idle = await busySeconds(waiting, idleSeconds);
  const blank = await browser.newPage();
  await blank.goto('file://' + empty);
  const idleBlank = await busySeconds(blank, idleSeconds);
  await browser.close();

  console.log(`page size: ${(size / 1e6).toFixed(2)} MB (budget 10 MB)`);
  console.log(`first screen: ${median(firsts)} ms median of ${runs} (budget 1000 ms); ` +
              `loading the same bytes without the player: ${median(loads)} ms; ratio ` +
              `${(median(firsts) / median(loads)).toFixed(2)}; first wait for a key ` +
              `${median(waits)} ms (the demo's delay of 1200 ms included)`);
  console.log(`waiting for a key: ${(idle * 1000).toFixed(1)} ms of work in ${idleSeconds} s ` +
              `(${(100 * idle / idleSeconds).toFixed(2)} % of a core); an empty page: ` +
              `${(idleBlank * 1000).toFixed(1)} ms`);
})();
