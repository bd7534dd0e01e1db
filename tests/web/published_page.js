// A published page in chromium, for the player's tests: kiv_publish writes the page of a
// scenario folder, puppeteer-core drives Debian's chromium over it, and the helpers wait on
// what the player tells the page (its frames, the waits it begins), never on wall time.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const publisher = process.env.KIV_PUBLISH || path.join(root, 'build', 'apps', 'kiv_publish');
const chromium = process.env.KIV_CHROMIUM || '/usr/bin/chromium';

// A copy of `folder` (with `extra` files written into it) published into a fresh folder;
// returns the page's path.
function publish(folder, extra = {}) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kiv-web-'));
  fs.cpSync(folder, work, { recursive: true });
  for (const [name, bytes] of Object.entries(extra)) fs.writeFileSync(path.join(work, name), bytes);
  execFileSync(publisher, [work, '--out', path.join(work, 'web')], { stdio: 'pipe' });
  return path.join(work, 'web', 'index.html');
}

async function launch() {
  const args = ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'];
  return puppeteer.launch({ executablePath: chromium, args, headless: true });
}

// A page of the browser opened on a published page, collecting what reaches its console as
// an error, and every page error.
async function open(browser, page_file) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      problems.push('console ' + message.type() + ': ' + message.text());
    }
  });
  await page.goto('file://' + page_file);
  return { page, problems };
}

// Until the player has begun its `count`-th wait and, the screen of the wait shown, sleeps
// in it.
async function waitForWait(page, count) {
  await page.waitForFunction(
    (n) => window.kivPlayer && window.kivPlayer.waitsBegun >= n && window.kivPlayer.sleeping,
    { timeout: 20000 }, count);
  return page.evaluate(() => ({ ...window.kivPlayer }));
}

async function waitForEnd(page) {
  await page.waitForFunction(() => window.kivPlayer && window.kivPlayer.ended, { timeout: 20000 });
  return page.evaluate(() => ({ ...window.kivPlayer }));
}

// The canvas as greys, one a pixel; a pixel that is not grey gives -1.
async function canvasGreys(page) {
  const greys = await page.evaluate(() => {
    const canvas = document.getElementById('kiv-screen');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const out = [];
    for (let i = 0; i < data.length; i += 4) {
      out.push(data[i] === data[i + 1] && data[i] === data[i + 2] && data[i + 3] === 255 ? data[i] : -1);
    }
    return { width: canvas.width, height: canvas.height, greys: out };
  });
  return greys;
}

// A key pressed and let go, as a player taps it.
async function tap(page, code) {
  await page.keyboard.down(code);
  await page.keyboard.up(code);
}

module.exports = { root, publish, launch, open, waitForWait, waitForEnd, canvasGreys, tap };
