// The published page in a real browser: the golden screens of tests/screens on its canvas,
// pixel for pixel; keys turning a page and choosing a menu row; the save slot across a reload;
// the music rendered; and no error on the page's console.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { root, publish, launch, open, waitForWait, waitForEnd, canvasGreys, tap } =
  require('./published_page.js');

const screens = path.join(root, 'tests', 'screens');
const fixtures = path.join(__dirname, 'fixtures');

function readPgm(file) {
  const bytes = fs.readFileSync(file);
  // "P5", width, height, maxval, each followed by one blank, then the pixels.
  const fields = [];
  let at = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(bytes[at]))) at++;
    let field = '';
    while (!/\s/.test(String.fromCharCode(bytes[at]))) field += String.fromCharCode(bytes[at++]);
    fields.push(field);
  }
  assert.strictEqual(fields[0], 'P5');
  return { width: Number(fields[1]), height: Number(fields[2]), greys: [...bytes.subarray(at + 1)] };
}

// A picture of the golden screens' text form as a 24-bit BMP: one digit a pixel, the greys of
// /fill (0 white, 1 light grey, 2 dark grey, 3 black), rows bottom-up, each filled out to four
// bytes.
function bmpOfPixels(text) {
  const rows = text.split(/\r?\n/).filter((line) => line && !line.startsWith('#'));
  const width = rows[0].length, height = rows.length;
  const stride = Math.ceil(width * 3 / 4) * 4;
  const bmp = Buffer.alloc(54 + stride * height);
  bmp.write('BM', 0, 'latin1');
  bmp.writeUInt32LE(bmp.length, 2);
  bmp.writeUInt32LE(54, 10);
  bmp.writeUInt32LE(40, 14);
  bmp.writeInt32LE(width, 18);
  bmp.writeInt32LE(height, 22);
  bmp.writeUInt16LE(1, 26);
  bmp.writeUInt16LE(24, 28);
  bmp.writeUInt32LE(stride * height, 34);
  const greys = [255, 170, 85, 0];
  rows.forEach((row, y) => {
    for (let x = 0; x < width; ++x) {
      const grey = greys[Number(row[x])];
      const at = 54 + (height - 1 - y) * stride + 3 * x;
      bmp[at] = bmp[at + 1] = bmp[at + 2] = grey;
    }
  });
  return bmp;
}

function assertSameScreen(actual, expected, what) {
  assert.strictEqual(actual.width, expected.width, what + ': width');
  assert.strictEqual(actual.height, expected.height, what + ': height');
  const first = actual.greys.findIndex((grey, i) => grey !== expected.greys[i]);
  if (first >= 0) {
    const x = first % expected.width, y = Math.floor(first / expected.width);
    assert.fail(`${what}: first differing pixel at (${x}, ${y}): expected grey ` +
                `${expected.greys[first]}, the canvas has ${actual.greys[first]} (-1: not grey)`);
  }
}

let browser;
before(async () => { browser = await launch(); });
after(async () => { if (browser) await browser.close(); });

test('the golden screens equal the canvas pixel for pixel', { timeout: 90000 }, async (t) => {
  for (const name of fs.readdirSync(screens).filter((entry) => fs.existsSync(path.join(screens, entry, 'take.txt')))) {
    await t.test(name, async () => {
      const folder = path.join(screens, name);
      const extra = {};
      for (const file of fs.readdirSync(folder).filter((entry) => entry.endsWith('.pixels'))) {
        extra[file.replace(/\.pixels$/, '.bmp')] = bmpOfPixels(fs.readFileSync(path.join(folder, file), 'latin1'));
      }
      const { page, problems } = await open(browser, publish(folder, extra));
      const take = fs.readFileSync(path.join(folder, 'take.txt'), 'latin1').trim();
      const state = take === 'end' ? await waitForEnd(page) : await waitForWait(page, 1);
      assert.deepStrictEqual(state.boxes, [], 'no message box');
      assertSameScreen(await canvasGreys(page), readPgm(path.join(folder, 'screen.pgm')), name);
      assert.deepStrictEqual(problems, []);
      await page.close();
    });
  }
});

test('a key turns the page, and the save made before a reload loads after it', { timeout: 90000 }, async () => {
  const { page, problems } = await open(browser, publish(path.join(fixtures, 'pages')));
  await waitForWait(page, 1);
  const first = await canvasGreys(page);
  await tap(page, 'KeyZ');
  const second = await waitForWait(page, 2);
  assert.strictEqual(second.waitKind, 'page');
  const pageTwo = await canvasGreys(page);
  assert.notDeepStrictEqual(pageTwo.greys, first.greys, 'Z turned the page');

  // Ctrl+Down at a page saves: its notice, then the page again.
  await withCtrl(page, 'ArrowDown');
  assert.strictEqual((await waitForWait(page, 3)).waitKind, 'notice');
  await waitForWait(page, 4);
  const saved = await page.evaluate(() => {
    const key = Object.keys(localStorage).find((name) => name.startsWith('kiv-save:'));
    return key && atob(localStorage.getItem(key));
  });
  assert.ok(saved, 'the save is in the browser storage');
  assert.ok(saved.endsWith('second\r\n'), 'the save holds the label it was made at: ' + JSON.stringify(saved));

  await page.reload();
  await waitForWait(page, 1);
  assertSameScreen(await canvasGreys(page), first, 'the first page after the reload');
  // Ctrl+Up loads: the saved label's page.
  await withCtrl(page, 'ArrowUp');
  let state = await waitForWait(page, 2);
  if (state.waitKind === 'notice') state = await waitForWait(page, 3);
  assert.strictEqual(state.waitKind, 'page');
  assertSameScreen(await canvasGreys(page), pageTwo, 'the loaded page');
  assert.deepStrictEqual(problems, []);
  await page.close();
});

// Ctrl held with an arrow: a save (Down) or a load (Up) at a page.
async function withCtrl(page, code) {
  await page.keyboard.down('ControlLeft');
  await tap(page, code);
  await page.keyboard.up('ControlLeft');
}

test('the save downloads as kivdata.dat, and a page of its own loads it from the file', { timeout: 90000 }, async () => {
  const fixture = path.join(fixtures, 'pages');
  const { page, problems } = await open(browser, publish(fixture));
  await waitForWait(page, 1);
  await tap(page, 'KeyZ');
  await waitForWait(page, 2);
  const pageTwo = await canvasGreys(page);
  await withCtrl(page, 'ArrowDown');
  await waitForWait(page, 4);

  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'kiv-downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  const done = new Promise((resolve) => session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed' || event.state === 'canceled') resolve(event.state);
  }));
  await page.click('#kiv-save-download');
  assert.strictEqual(await done, 'completed');
  const file = path.join(downloads, 'kivdata.dat');
  const stored = await page.evaluate(() => {
    const key = Object.keys(localStorage).find((name) => name.startsWith('kiv-save:'));
    return atob(localStorage.getItem(key));
  });
  assert.strictEqual(fs.readFileSync(file, 'latin1'), stored);
  await page.close();

  // Another page of the same scenario has a slot of its own, empty: the file is loaded into it.
  const other = await open(browser, publish(fixture));
  await waitForWait(other.page, 1);
  const input = await other.page.$('#kiv-save-upload');
  await input.uploadFile(file);
  await other.page.waitForFunction(() => /kivdata\.dat/.test(document.getElementById('kiv-status').textContent));
  await withCtrl(other.page, 'ArrowUp');
  let state = await waitForWait(other.page, 2);
  if (state.waitKind === 'notice') state = await waitForWait(other.page, 3);
  assert.strictEqual(state.waitKind, 'page');
  assertSameScreen(await canvasGreys(other.page), pageTwo, 'the page loaded from the file');
  assert.deepStrictEqual([...problems, ...other.problems], []);
  await other.page.close();
});

test('Z, C and the touch pad\'s A turn a page; X does not', { timeout: 90000 }, async () => {
  const { page, problems } = await open(browser, publish(path.join(fixtures, 'pages')));
  const padA = (p) => p.evaluate(() => {
    const button = document.querySelector('#kiv-pad button[data-key="4"]');
    for (const type of ['pointerdown', 'pointerup']) {
      button.dispatchEvent(new PointerEvent(type, { pointerId: 7, bubbles: true }));
    }
  });
  const turns = [
    { what: 'Z', press: (p) => tap(p, 'KeyZ') },
    { what: 'C', press: (p) => tap(p, 'KeyC') },
    { what: 'the pad\'s A', press: padA },
  ];
  for (const { what, press } of turns) {
    await page.reload();
    const first = await waitForWait(page, 1);
    // X first: the page stays, the player goes on sampling the pad without a new frame.
    await tap(page, 'KeyX');
    await page.waitForFunction((n) => window.kivPlayer.sleepsSinceWait > n, { timeout: 20000 },
                               first.sleepsSinceWait);
    assert.strictEqual((await page.evaluate(() => window.kivPlayer.waitsBegun)), 1, 'X turned no page');
    await press(page);
    const second = await waitForWait(page, 2);
    assert.strictEqual(second.waitKind, 'page', what);
  }
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('the zoom scales the canvas by whole pixels and leaves its pixels as they are', { timeout: 90000 }, async () => {
  const { page, problems } = await open(browser, publish(path.join(screens, 'message')));
  await waitForWait(page, 1);
  const before = await canvasGreys(page);
  for (const zoom of [1, 2, 3, 4]) {
    await page.click(`#kiv-zoom button[data-zoom="${zoom}"]`);
    const shown = await page.evaluate(() => {
      const canvas = document.getElementById('kiv-screen');
      const box = canvas.getBoundingClientRect();
      return { width: box.width, height: box.height, rendering: getComputedStyle(canvas).imageRendering };
    });
    assert.deepStrictEqual(shown, { width: 256 * zoom, height: 176 * zoom, rendering: 'pixelated' });
  }
  assert.deepStrictEqual((await canvasGreys(page)).greys, before.greys);
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('a failure shows its message box as a dialog in the page, and OK ends the run', { timeout: 90000 }, async () => {
  const { page, problems } = await open(browser, publish(path.join(fixtures, 'overflow')));
  await page.waitForFunction(() => window.kivPlayer && window.kivPlayer.boxes.length > 0, { timeout: 20000 });
  const shown = await page.evaluate(() => ({
    open: document.getElementById('kiv-box').open,
    title: document.getElementById('kiv-box-title').textContent,
    text: document.getElementById('kiv-box-text').textContent,
  }));
  assert.strictEqual(shown.open, true);
  assert.strictEqual(shown.title, 'Orvane Duvix Monitor');
  assert.match(shown.text, /^Overflow: the number "9{200}\.\.\. \(and 111 more bytes\)" does not fit in a 32-bit number/);
  assert.match(shown.text, /kiv_sce\.txt, line 3 \(label \*init\)$/);
  // Keys pressed while the box is up are not the pad's.
  await tap(page, 'KeyZ');
  assert.strictEqual(await page.evaluate(() => window.kivPlayer.ended), false);
  await page.click('#kiv-box-ok');
  const end = await waitForEnd(page);
  assert.strictEqual(end.exitStatus, 1);
  assert.strictEqual(end.boxes.length, 1);
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('a script that loops without a wait leaves its page alive', { timeout: 90000 }, async () => {
  const { page, problems } = await open(browser, publish(path.join(fixtures, 'loop')));
  const yields = await page.evaluate(() => new Promise((resolve) => {
    const since = window.kivPlayer.yields;
    const look = () => (window.kivPlayer.yields > since + 3 ? resolve(window.kivPlayer.yields) : setTimeout(look, 0));
    look();
  }));
  assert.ok(yields > 3);
  await page.click('#kiv-zoom button[data-zoom="3"]');
  assert.strictEqual(await page.evaluate(() => document.getElementById('kiv-screen').style.width), '768px');
  const state = await page.evaluate(() => ({ ...window.kivPlayer }));
  assert.strictEqual(state.ended, false);
  assert.strictEqual(state.waitsBegun, 0, 'the script never waits');
  assert.deepStrictEqual(state.errorLines, []);
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('the cursor moves down a menu and the row it stands on is chosen', { timeout: 90000 }, async () => {
  const { page, problems } = await open(browser, publish(path.join(fixtures, 'choice')));
  const menu = await waitForWait(page, 1);
  assert.strictEqual(menu.waitKind, 'menu');
  await tap(page, 'ArrowDown');
  await page.waitForFunction((frames) => window.kivPlayer.frames > frames, { timeout: 20000 }, menu.frames);
  await tap(page, 'KeyC');
  // The second row leads to a page; the others end the scenario.
  const chosen = await waitForWait(page, 2);
  assert.strictEqual(chosen.waitKind, 'page');
  assert.strictEqual(chosen.ended, false);
  await tap(page, 'KeyZ');
  assert.strictEqual((await waitForEnd(page)).exitStatus, 0);
  assert.deepStrictEqual(problems, []);
  await page.close();
});

// A MIDI file of one quarter-second note: format 0, 480 ticks a beat at the default tempo.
function shortMidi() {
  const track = Buffer.from([0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x81, 0x70, 0x80, 0x3C, 0x00,
                             0x00, 0xFF, 0x2F, 0x00]);
  const head = Buffer.from([0x4D, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0]);
  const trackHead = Buffer.from([0x4D, 0x54, 0x72, 0x6B, 0, 0, 0, track.length]);
  return Buffer.concat([head, trackHead, track]);
}

test('a music that reaches its end starts again, as in the monitor', { timeout: 90000 }, async () => {
  const { page, problems } = await open(browser, publish(path.join(fixtures, 'short-music'), { 'short.mid': shortMidi() }));
  assert.strictEqual((await waitForWait(page, 1)).waitKind, 'page');
  await tap(page, 'KeyX');
  await page.waitForFunction(() => window.kivPlayer.musicPlays >= 3, { timeout: 30000 });
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('the demo\'s music sounds: live from the first key press, and in an offline render', { timeout: 90000 }, async () => {
  const demo = path.join(root, 'build', 'demo');
  const { page, problems } = await open(browser, publish(demo));
  // The demo's first page comes after its title picture and a delay.
  let state = await waitForWait(page, 1);
  if (state.waitKind === 'delay') state = await waitForWait(page, 2);
  assert.strictEqual(state.waitKind, 'page');
  assert.strictEqual(state.music, 'none', 'no synthesizer before a key is pressed');
  await tap(page, 'KeyX');
  await page.waitForFunction(() => window.kivPlayer.music === 'playing', { timeout: 20000 });
  const meanSquare = await page.evaluate(() => window.kivPlayer.renderMusicOffline('theme.mid', 2));
  assert.ok(meanSquare > 1e-5, 'the render is not silent: mean square ' + meanSquare);
  assert.deepStrictEqual(problems, []);
  await page.close();
});
