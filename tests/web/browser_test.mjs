// Plays the web build in Debian's headless Chromium (WebGL 2 on SwiftShader) through the
// DevTools protocol, as a player would: waits for the menu, taps through the first-run guide
// and Play, reaches the drive and checks the picture shows the road and the HUD, turns the tab
// away (the run pauses), turns to landscape (bars beside the picture; a mouse click goes on),
// reloads and finds the save kept; then the save's export and import against the desktop
// program, a damaged stored save, a refused storage quota, the drive's picture again at the
// capped frames of a busy machine, and a browser without WebGL 2. A failure names its step.
// scripts/web/browser_test.sh runs it (scripts/test.sh runs that):
//
//   node tests/web/browser_test.mjs PAGE_DIR DESKTOP_BINARY OUT_DIR [--perf]
//
// --perf measures a wave fight's frame times instead (for the README) and skips the rest.
// Chromium is $DEADHAUL_CHROMIUM, else `chromium` on PATH; nothing downloads a browser.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { serve } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const [pageDir, desktop, outDir] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const perfOnly = process.argv.includes('--perf');
if (!pageDir || !desktop || !outDir) {
  console.error('usage: node tests/web/browser_test.mjs PAGE_DIR DESKTOP_BINARY OUT_DIR [--perf]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

// The portrait phone the page is shown as: exactly 9:16, so the picture fills it.
const VIEW = { width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: false };
const STEP_LIMIT_MS = 120000;

class StepFailed extends Error {}
let passed = 0;

async function step(name, fn) {
  const start = Date.now();
  try {
    const result = await fn();
    passed += 1;
    console.log(`browser test: ${name}: ok (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    return result;
  } catch (error) {
    throw new StepFailed(`step "${name}" failed: ${error && error.message ? error.message : error}`);
  }
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

function findChromium() {
  if (process.env.DEADHAUL_CHROMIUM) return process.env.DEADHAUL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (Debian package chromium; or set DEADHAUL_CHROMIUM)');
}

async function launch() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium will not start as root with its sandbox on; a user's run keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'deadhaul-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args, userDataDir: profile,
    defaultViewport: VIEW, protocolTimeout: STEP_LIMIT_MS,
  });
  browser.profile = profile;
  return browser;
}

// --- The page as the test sees it ------------------------------------------------------------

async function state(page) {
  return page.evaluate(() => (window.Module && Module.deadhaulState && Module.calledRun
    ? Module.deadhaulState() : null));
}

// Polls the game's state until `ready(state)` holds; `what` names what was awaited.
async function waitFor(page, what, ready, limitMs = STEP_LIMIT_MS) {
  const end = Date.now() + limitMs;
  let last = null;
  while (Date.now() < end) {
    const message = await page.evaluate(() => {
      const m = document.getElementById('message');
      return m && !m.hidden && document.body.dataset.failed ? m.textContent : '';
    });
    if (message) throw new Error(`the page says: ${message}`);
    last = await state(page);
    if (last && ready(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)?.slice(0, 400)}`);
}

const button = (s, name) => s.buttons.find((b) => b.name === name);
const menuReady = (s) => s.scene === 'menu' && !s.loading && button(s, 'PlayButton');

async function tap(page, s, name) {
  const b = button(s, name);
  check(b, `no "${name}" button on screen (buttons: ${s.buttons.map((x) => x.name).join(', ')})`);
  await page.touchscreen.tap(b.x, b.y);
}

async function frames(page, n) {
  const start = (await state(page)).frames;
  await waitFor(page, `${n} frames`, (s) => s.frames >= start + n);
}

// Reads a PNG's pixels with the browser's own decoder, in the game's page: another page would
// take the focus, and the game pauses on a lost focus, as a player expects.
async function pixels(page, png) {
  {
    return await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
    }, Buffer.from(png).toString('base64'));
  }
}

// The share of a box's pixels (fractions of the picture, y down) that `match`.
function share(img, box, match) {
  const x0 = Math.floor(box.x0 * img.width), x1 = Math.ceil(box.x1 * img.width);
  const y0 = Math.floor(box.y0 * img.height), y1 = Math.ceil(box.y1 * img.height);
  let hit = 0, all = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * img.width + x) * 4;
      all += 1;
      if (match(img.data[i], img.data[i + 1], img.data[i + 2])) hit += 1;
    }
  return all ? hit / all : 0;
}

// A HUD box of content/hud.json (anchor, position and size on the 1080x1920 canvas, y up,
// inside its parent box) as fractions of the picture, y down.
function hudBox(parentBox, item) {
  const cx = parentBox.cx - parentBox.w / 2 + item.anchor[0] * parentBox.w + item.position[0];
  const cy = parentBox.cy - parentBox.h / 2 + item.anchor[1] * parentBox.h + item.position[1];
  return { cx, cy, w: item.size[0], h: item.size[1] };
}
function toFractions(b) {
  return { x0: (b.cx - b.w / 2) / 1080, x1: (b.cx + b.w / 2) / 1080,
           y0: 1 - (b.cy + b.h / 2) / 1920, y1: 1 - (b.cy - b.h / 2) / 1920 };
}
const near = (rgb, c, tolerance = 60) => (r, g, b) =>
  Math.abs(r - c[0] * 255) < tolerance && Math.abs(g - c[1] * 255) < tolerance &&
  Math.abs(b - c[2] * 255) < tolerance;

function checkDrivePicture(img) {
  const hud = JSON.parse(fs.readFileSync(path.join(repo, 'content/hud.json'), 'utf8'));
  const canvas = { cx: 540, cy: 960, w: 1080, h: 1920 };
  // The hit-point and fuel bars, full or nearly so early in the drive. (The distance bar's
  // fill grows from nothing as the car drives, so its colour proves little this early.)
  const stats = hudBox(canvas, hud.stats);
  const hp = toFractions(hudBox(stats, hud.stats.hpSlider));
  const fuel = toFractions(hudBox(stats, hud.stats.fuelSlider));
  const found = {
    hp: share(img, hp, near(null, hud.stats.hpSlider.color)),
    fuel: share(img, fuel, near(null, hud.stats.fuelSlider.color)),
  };
  for (const [bar, s] of Object.entries(found))
    check(s > 0.15, `the HUD's ${bar} bar is not where content/hud.json puts it ` +
                    `(${(s * 100).toFixed(0)}% of its box has its colour)`);
  // The road: a dark, nearly grey band up the middle of the picture, ahead of the car.
  const road = share(img, { x0: 0.4, x1: 0.6, y0: 0.5, y1: 0.6 }, (r, g, b) => {
    const hi = Math.max(r, g, b), lo = Math.min(r, g, b);
    return hi - lo < 45 && hi > 25 && hi < 140;
  });
  check(road > 0.5, `no road ahead of the car (${(road * 100).toFixed(0)}% asphalt-coloured)`);
  // Grass beside it.
  const grass = share(img, { x0: 0.0, x1: 0.12, y0: 0.6, y1: 0.9 }, (r, g, b) => g > r + 15 && g > b + 15);
  check(grass > 0.3, `no grass beside the road (${(grass * 100).toFixed(0)}%)`);
  return { road, grass, ...found };
}

// The drive as its picture is checked: the car has set off and zombies are in view, its HUD
// takes touches (the scene's opening transition is over), and the tank is still well filled:
// it empties as the car drives, and a run whose frames come slowly (a busy machine gets every
// frame at the engine's cap) gets there in fewer frames. So the picture waits on the game, not
// on a count of frames.
const DRIVE_SEEN_M = 25;
const FUEL_SHOWN = 0.35;
const fuelShown = (s) => s.car && s.car.speed > 0 && s.car.fuel >= FUEL_SHOWN * s.car.maxFuel;
const driveShown = (s) => s.scene === 'run' && !s.loading && s.drive && fuelShown(s) &&
                          s.car.distance >= DRIVE_SEEN_M && button(s, 'PauseButton');

async function drivePicture(page, file) {
  await waitFor(page, 'the car on its way with fuel in its tank', driveShown);
  const png = await page.screenshot({ path: path.join(outDir, file) });
  const after = await state(page);
  check(after.drive, 'the drive was over before the picture was taken');
  check(fuelShown(after), `the picture was taken too late in the drive: by then the car ` +
                          `${after.car.speed > 0 ? 'drove on' : 'had stopped'} with ` +
                          `${after.car.fuel}/${after.car.maxFuel} fuel`);
  const found = checkDrivePicture(await pixels(page, png));
  console.log(`browser test: drive picture (${file}, at ${after.car.distance.toFixed(0)} m): ` +
              `${JSON.stringify(found, (k, v) => (typeof v === 'number' ? +v.toFixed(2) : v))}`);
}

function gzipSize(dir) {
  let raw = 0, packed = 0;
  for (const name of fs.readdirSync(dir)) {
    const body = fs.readFileSync(path.join(dir, name));
    raw += body.length;
    packed += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { raw, packed };
}

// A data folder holding `bytes` as its save, for the desktop program.
function saveDir(bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'deadhaul-save-'));
  fs.mkdirSync(path.join(dir, 'SaveStore'));
  fs.writeFileSync(path.join(dir, 'SaveStore', 'GameData.json'), bytes);
  return dir;
}

function desktopSave(dataDir) {
  return JSON.parse(execFileSync(desktop, ['save', 'show', '--data-dir', dataDir], { encoding: 'utf8' }));
}

// --- The checks -------------------------------------------------------------------------------

async function playerFlow(browser, url) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`browser test: page error: ${e.message}`));
  const menuMs = await step('open the page and wait for the menu', async () => {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const s = await waitFor(page, 'the menu with its Play button', menuReady);
    const at = await page.evaluate(() => performance.now());
    check(!s.storedAtStart, 'a fresh browser profile already held a save');
    return at;
  });

  await step('tap through the first-run guide', async () => {
    let s = await state(page);
    const items = s.buttons.filter((b) => b.name === 'GuideItem').length;
    check(items > 0, 'a fresh save shows no first-run guide');
    for (let i = 0; i < items; ++i) {
      s = await state(page);
      await tap(page, s, 'GuideItem');
      s = await waitFor(page, `guide item ${i + 1} picked`,
                        (t) => t.buttons.filter((b) => b.name === 'GuideItem').length === items - i - 1);
      // The next touch mounts the picked weapon into its slot on the car.
      await frames(page, 5);
      await page.touchscreen.tap(VIEW.width / 2, VIEW.height * 0.3);
      await frames(page, 20);
    }
    await page.screenshot({ path: path.join(outDir, 'web-guide.png') });
  });

  const before = await step('tap Play and reach the drive', async () => {
    const s = await state(page);
    check(s.gasTanks >= 2, `a fresh save should have gas for a run (has ${s.gasTanks})`);
    await tap(page, s, 'PlayButton');
    await waitFor(page, 'the run scene', (t) => t.scene === 'run' && !t.loading);
    // The car sets off, zombies come into view, and the HUD's pause button takes taps.
    return waitFor(page, 'the car on its way', driveShown);
  });

  await step('the picture shows the road and the HUD', () => drivePicture(page, 'web-drive.png'));

  await step('turning the tab away pauses the run', async () => {
    check((await state(page)).timeScale > 0, 'the run was paused already');
    // What the browser does when its tab is turned away and back.
    const visibility = (hidden) => page.evaluate((h) => {
      if (h) {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      } else {
        delete document.hidden;
        delete document.visibilityState;
      }
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await visibility(true);
    await frames(page, 2);
    await visibility(false);
    const s = await waitFor(page, 'the pause panel', (t) => t.timeScale === 0 && button(t, 'ContinueButton'));
    check(s.drive, 'the run left its drive');
  });

  await step('in landscape the picture keeps 9:16 between bars and takes a click', async () => {
    await page.setViewport({ ...VIEW, width: VIEW.height, height: VIEW.width });
    const s = await waitFor(page, 'the picture fitted to the landscape window',
                            (t) => t.picture && Math.abs(t.picture.height - VIEW.width) < 1.5 &&
                                   button(t, 'ContinueButton'));
    const p = s.picture, wide = VIEW.height;
    check(Math.abs(p.width - (VIEW.width * 9) / 16) < 2 && Math.abs(p.x - (wide - p.width) / 2) < 2 &&
          Math.abs(p.y) < 1, `the picture is not a centred 9:16 column: ${JSON.stringify(p)}`);
    const png = await page.screenshot({ path: path.join(outDir, 'web-landscape.png') });
    const img = await pixels(page, png);
    const at = (x, y) => img.data.slice((y * img.width + x) * 4, (y * img.width + x) * 4 + 3);
    const bar = at(2, Math.floor(img.height / 2));
    const same = (c) => (r, g, b) => Math.abs(r - c[0]) < 4 && Math.abs(g - c[1]) < 4 && Math.abs(b - c[2]) < 4;
    const left = share(img, { x0: 0, x1: (p.x - 2) / wide, y0: 0.02, y1: 0.98 }, same(bar));
    const right = share(img, { x0: (p.x + p.width + 2) / wide, x1: 1, y0: 0.02, y1: 0.98 }, same(bar));
    const inside = share(img, { x0: (p.x + 4) / wide, x1: (p.x + p.width - 4) / wide, y0: 0.05, y1: 0.95 }, same(bar));
    check(left > 0.97 && right > 0.97, `no even bars beside the picture (${left.toFixed(2)}, ${right.toFixed(2)})`);
    check(inside < 0.5, 'the picture between the bars is empty');
    // The mouse is a touch too: a click on Continue where the landscape picture shows it.
    const go = button(s, 'ContinueButton');
    await page.mouse.click(go.x, go.y);
    await waitFor(page, 'the run to go on after the click', (t) => t.timeScale > 0);
    await page.setViewport(VIEW);
    await waitFor(page, 'the portrait picture again', (t) => t.picture && Math.abs(t.picture.height - VIEW.height) < 1.5);
  });

  await step('reload and find the save kept', async () => {
    const stored = async (p) => Buffer.from(await page.evaluate((f) => Array.from(FS.readFile(f)), p));
    const kept = await stored(before.savePath);
    check(before.savesOn, 'the page says saves are off');
    await page.reload({ waitUntil: 'domcontentloaded' });
    const s = await waitFor(page, 'the menu after the reload', menuReady);
    check(s.storedAtStart, 'after the reload the page found no save in its storage');
    // The reloaded game plays what was stored, which the desktop program opens too (the first
    // level's gas is committed with the run's reward, as on the desktop), and has not written
    // over it.
    const want = desktopSave(saveDir(kept));
    check(s.gasTanks === want.GasTanks && s.goldCoins === want.GoldCoins &&
          s.playerLevel === want.PlayerLevel,
          `the reloaded game has other balances (${s.gasTanks} gas, ${s.goldCoins} coins, level ` +
          `${s.playerLevel}) than its stored save (${JSON.stringify(want)})`);
    check((await stored(s.savePath)).equals(kept), 'the stored save changed across the reload');
  });
  return { page, menuMs };
}

async function exportAndImport(browser, page) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'deadhaul-downloads-'));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const exported = async (what) => {
    for (const f of fs.readdirSync(downloads)) fs.rmSync(path.join(downloads, f));
    await page.click('#saveToggle');
    await page.click('#exportSave');
    const file = path.join(downloads, 'GameData.json');
    const end = Date.now() + 20000;
    while (!fs.existsSync(file) && Date.now() < end) await new Promise((r) => setTimeout(r, 100));
    check(fs.existsSync(file), `no ${what} arrived in the downloads`);
    await page.click('#saveToggle');
    return fs.readFileSync(file);
  };

  await step('export the save and open it with the desktop program', async () => {
    const s = await state(page);
    const bytes = await exported('exported save');
    const stored = Buffer.from(await page.evaluate((p) => Array.from(FS.readFile(p)), s.savePath));
    check(bytes.equals(stored), 'the exported file differs from the stored save');
    const save = desktopSave(saveDir(bytes));
    check(save.GasTanks === s.gasTanks && save.GoldCoins === s.goldCoins &&
          save.PlayerLevel === s.playerLevel,
          `the desktop program reads other balances than the page plays: ${JSON.stringify(save)}`);
  });

  await step('import a desktop save, and export it back unchanged', async () => {
    // The desktop program plays a run with its bot, so the save holds coins and a level.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'deadhaul-desktop-'));
    execFileSync(desktop, ['--headless', '--autoplay', '--runs', '1', '--seed', '3', '--data-dir', dir,
                           '--seconds', '900'], { stdio: 'ignore' });
    const file = path.join(dir, 'SaveStore', 'GameData.json');
    const want = desktopSave(dir);
    await page.click('#saveToggle');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#importSave')]);
    await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), chooser.accept([file])]);
    const s = await waitFor(page, 'the menu with the imported save', menuReady);
    check(s.goldCoins === want.GoldCoins && s.gasTanks === want.GasTanks && s.playerLevel === want.PlayerLevel,
          `the page plays other balances than the desktop save holds: page ${s.goldCoins} coins, ` +
          `${s.gasTanks} gas, level ${s.playerLevel}; file ${JSON.stringify(want)}`);
    const back = await exported('save exported after the import');
    check(back.equals(fs.readFileSync(file)), 'the save exported after the import differs from the desktop file');
  });

  await step('a file that is not a save is refused and the save kept', async () => {
    const s = await state(page);
    const junk = path.join(downloads, 'junk.json');
    fs.writeFileSync(junk, 'this is not a save');
    await page.click('#saveToggle');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#importSave')]);
    await chooser.accept([junk]);
    await page.waitForFunction(() => /not a save/.test(document.getElementById('saveNote').textContent), { timeout: 20000 });
    await page.click('#saveToggle');
    const after = await state(page);
    check(after.goldCoins === s.goldCoins && after.frames > s.frames, 'the refused import changed the game');
  });
}

async function damagedSave(page) {
  await step('a damaged stored save is kept aside and a new one started', async () => {
    const s = await state(page);
    await page.evaluate((p) => new Promise((done) => {
      FS.writeFile(p, 'damaged: not Base64 at all');
      FS.syncfs(false, done);
    }), s.savePath);
    await page.reload({ waitUntil: 'domcontentloaded' });
    const t = await waitFor(page, 'the menu after the damage', menuReady);
    check(t.gasTanks === 2 && t.goldCoins === 0, `no fresh save: ${t.gasTanks} gas, ${t.goldCoins} coins`);
    const kept = await page.evaluate((p) => {
      try { return new TextDecoder().decode(FS.readFile(p + '.corrupt')); } catch { return null; }
    }, t.savePath);
    check(kept === 'damaged: not Base64 at all', 'the damaged save was not kept aside as GameData.json.corrupt');
  });
}

async function refusedQuota(browser, url) {
  await step('a refused storage quota keeps the game playable and says saves are off', async () => {
    const page = await browser.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'indexeddb' });
    // What a refused quota does to a write: the browser aborts its transaction with a
    // QuotaExceededError. (Chromium's own quota override does not hold IndexedDB's small
    // writes back, so the refusal is made here.)
    await page.evaluateOnNewDocument(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        const transaction = this.transaction;
        setTimeout(() => { try { transaction.abort(); } catch {} }, 0);
        return request;
      };
    });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    // The first start writes a new save, which the browser now refuses to store.
    let s = await waitFor(page, 'the menu', menuReady);
    await waitFor(page, 'the saves-off notice', (t) => !t.savesOn);
    await tap(page, s, 'PlayButton');
    s = await waitFor(page, 'the run despite the refused storage', (t) => t.scene === 'run' && !t.loading);
    const banner = await page.$eval('#banner', (b) => (b.hidden ? '' : b.textContent));
    check(/Saves are off/.test(banner), `no saves-off notice on the page (banner: "${banner}")`);
    await frames(page, 60);
    await page.screenshot({ path: path.join(outDir, 'web-saves-off.png') });
    await page.close();
  });
}

// A machine too busy to draw ten frames a second hands the engine every frame at its cap, 0.1 s
// of game time: the page steps exactly that (as its fixed-step mode does at --dt 0.1), so the
// drive is the one a busy machine plays, frame for frame, whatever the machine's own load.
async function cappedFrames(browser, url) {
  await step('at the capped frames of a busy machine the picture shows the road and the HUD', async () => {
    const page = await browser.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'indexeddb' });
    await page.goto(`${url}?fixedStep=1&dt=0.1`, { waitUntil: 'domcontentloaded' });
    const s = await waitFor(page, 'the menu', menuReady);
    await tap(page, s, 'PlayButton');
    await waitFor(page, 'the run scene', (t) => t.scene === 'run' && !t.loading);
    await drivePicture(page, 'web-drive-capped.png');
    await page.close();
  });
}

async function noWebGL2(browser, url) {
  await step('without WebGL 2 the page says so', async () => {
    const page = await browser.newPage();
    let wasm = false;
    page.on('request', (r) => { if (r.url().endsWith('.wasm')) wasm = true; });
    await page.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    await page.goto(url, { waitUntil: 'load' });
    await new Promise((r) => setTimeout(r, 500));
    const text = await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
    check(/WebGL 2/.test(text), `no message about WebGL 2 (shown: "${text}")`);
    check(!wasm, 'the game was loaded anyway');
    await page.screenshot({ path: path.join(outDir, 'web-no-webgl2.png') });
    await page.close();
  });
}

// The mean cost of a wave fight's frames: the bot plays from the run's start at fixed 1/60 s
// steps, and drawing is waited for, as in the desktop's fixed-step runs.
async function perf(browser, base) {
  const page = await browser.newPage();
  await page.goto(base + '?scene=run&autoplay&seed=1&fixedStep=1&timing=1', { waitUntil: 'domcontentloaded' });
  const a = await waitFor(page, 'the first wave fight', (s) => s.fight, 15 * 60000);
  const b = await waitFor(page, 'the fight to go on', (s) => !s.fight || s.frames >= a.frames + 600, 15 * 60000);
  const n = b.frames - a.frames;
  const result = { frames: n, logicMs: (b.logicMs - a.logicMs) / n, drawMs: (b.drawMs - a.drawMs) / n,
                   intervalMs: (b.intervalMs - a.intervalMs) / n, frameAt: a.frames };
  console.log(`browser test: wave fight in the page: ${JSON.stringify(result)}`);
  await page.screenshot({ path: path.join(outDir, 'web-fight.png') });
  // The bot plays the run to its end and back to the menu: a whole run in the browser.
  const end = await waitFor(page, 'the run to end and the menu to come back',
                            (s) => s.result && s.scene === 'menu' && !s.loading, 40 * 60000);
  console.log(`browser test: the whole run played in the page: ${end.result}, wave ${end.wave}, ` +
              `${end.frames} frames`);
  await page.close();
}

async function main() {
  const server = await serve(pageDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await step('start headless Chromium', launch);
  let failed = null;
  try {
    if (perfOnly) {
      await perf(browser, url);
      return;
    }
    const { page, menuMs } = await playerFlow(browser, url);
    await exportAndImport(browser, page);
    await damagedSave(page);
    await page.close();
    await refusedQuota(browser, url);
    await cappedFrames(browser, url);
    await noWebGL2(browser, url);
    const size = gzipSize(pageDir);
    console.log(`browser test: interactive menu ${(menuMs / 1000).toFixed(2)} s after navigation; ` +
                `page files ${(size.raw / 1e6).toFixed(2)} MB, ${(size.packed / 1e6).toFixed(2)} MB gzipped`);
  } catch (error) {
    failed = error;
  } finally {
    await browser.close().catch(() => {});
    fs.rmSync(browser.profile, { recursive: true, force: true });
    server.close();
  }
  if (failed) {
    console.error(`browser test: ${failed instanceof StepFailed ? failed.message : failed.stack}`);
    console.log(`browser: ${passed} passed, 1 failed`);
    process.exit(1);
  }
  console.log(`browser: ${passed} passed, 0 failed`);
}

main().catch((error) => {
  console.error(`browser test: ${error instanceof StepFailed ? error.message : error.stack}`);
  console.log(`browser: ${passed} passed, 1 failed`);
  process.exit(1);
});
