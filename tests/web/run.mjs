// Browser tests of the web server, in the system's Chromium driven by
// playwright-core (nothing downloaded): sessions of two browsers at once,
// an event post, text that looks like markup, and two servers behind nginx.
// Usage: node run.mjs PATH/TO/pw_webtestserver
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const serverProgram = process.argv[2];
const children = [];

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
    s.on('error', reject);
  });
}

// Starts the server program and waits for its start text.
function startServer(args) {
  return new Promise((resolve, reject) => {
    const child = spawn(serverProgram, args, {
      env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: ['ignore', 'pipe', 'pipe'] });
    children.push(child);
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on port: (\d+)/);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    child.stderr.on('data', (d) => { err += d; });
    child.on('exit', (code) => reject(new Error(`server ended (${code}): ${err}`)));
  });
}

async function waitFor(check, what, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    try { if (await check()) return; } catch { /* not yet */ }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function cookie(context, name) {
  const c = (await context.cookies()).find((k) => k.name === name);
  return c ? c.value : '';
}

async function isolationEventsAndMarkup(browser) {
  const { port } = await startServer([`--port=${await freePort()}`, '--bind=127.0.0.1', '--threads=2']);
  const url = `http://127.0.0.1:${port}/`;
  const [a, b] = [await browser.newContext(), await browser.newContext()];
  const [pa, pb] = [await a.newPage(), await b.newPage()];
  await Promise.all([pa.goto(url), pb.goto(url)]);
  assert.notEqual(await pa.textContent('#session'), await pb.textContent('#session'));
  const idA = await cookie(a, 'PWSESSION');
  assert.match(idA, /^[0-9a-f]{34}$/);
  assert.equal((await a.cookies()).find((k) => k.name === 'PWSESSION').httpOnly, true);
  assert.equal(await pa.evaluate(() => document.cookie), '');
  // The built-in script ran: the policy lets our own files through.
  assert.equal(await pa.evaluate(() => document.documentElement.dataset.pw), 'ready');

  // An event post in one browser changes only its own session.
  await pa.fill('#input', 'from A');
  await Promise.all([pa.waitForLoadState('load'), pa.click('#send')]);
  await waitFor(async () => (await pa.textContent('#text')) === 'from A', 'the posted text');
  await pb.reload();
  assert.equal(await pb.textContent('#text'), '');
  assert.equal(await cookie(a, 'PWSESSION'), idA);

  // Markup typed by a user comes back as text and runs nothing.
  const payload = '<img src=x onerror="window.__hit=1"><script>window.__hit=1</script>';
  await pb.fill('#input', payload);
  await Promise.all([pb.waitForLoadState('load'), pb.click('#send')]);
  await waitFor(async () => (await pb.textContent('#text')) === payload, 'the payload as text');
  assert.equal(await pb.evaluate(() => window.__hit), undefined);
  assert.equal(await pb.locator('#text img').count(), 0);
  await a.close();
  await b.close();
  console.log('ok - two browsers, an event post, markup stays text');
}

async function behindNginx(browser) {
  const [pa, pb, listen] = [await freePort(), await freePort(), await freePort()];
  const common = ['--bind=127.0.0.1', '--threads=2', '--trusted-proxy=127.0.0.1'];
  const a = await startServer([`--port=${pa}`, '--route=a', ...common]);
  await startServer([`--port=${pb}`, '--route=b', ...common]);
  const prefix = mkdtempSync(join(tmpdir(), 'pw-nginx-'));
  const site = join(prefix, 'site.conf');
  writeFileSync(site, execFileSync(join(here, '../../deploy/nginx/make-config.sh'),
    [String(listen), `a=127.0.0.1:${pa}`, `b=127.0.0.1:${pb}`]));
  writeFileSync(join(prefix, 'nginx.conf'),
    readFileSync(join(here, '../../deploy/nginx/standalone.conf.in'), 'utf8')
      .replaceAll('@PREFIX@', prefix).replaceAll('@SITE@', site));
  const nginx = spawn(process.env.PW_NGINX || 'nginx', ['-p', prefix, '-c', join(prefix, 'nginx.conf')], { stdio: 'inherit' });
  children.push(nginx);
  const url = `http://127.0.0.1:${listen}/`;
  await waitFor(async () => (await fetch(url)).ok, 'nginx');

  const users = [];
  for (let i = 0; i < 6; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const response = await page.goto(url);
    assert.equal(response.status(), 200);
    users.push({ context, page, route: await cookie(context, 'PWROUTE'),
      id: await cookie(context, 'PWSESSION'), session: await page.textContent('#session') });
  }
  const routes = new Set(users.map((u) => u.route));
  assert.deepEqual([...routes].sort(), ['a', 'b'], 'new sessions go to both instances');
  // Each browser stays with its instance and its session.
  for (const u of users) {
    for (let i = 0; i < 2; ++i) {
      assert.equal((await u.page.reload()).status(), 200);
      assert.equal(await u.page.textContent('#session'), u.session);
      assert.equal(await cookie(u.context, 'PWSESSION'), u.id);
    }
    assert.equal(await u.page.textContent('#client'), '127.0.0.1');
  }
  // The users of a stopped instance get new sessions on the other, never an error.
  a.child.kill('SIGKILL');
  for (const u of users) {
    const response = await u.page.reload();
    assert.equal(response.status(), 200);
    assert.equal(await cookie(u.context, 'PWROUTE'), 'b');
    if (u.route === 'a')
      assert.notEqual(await cookie(u.context, 'PWSESSION'), u.id);
    else
      assert.equal(await cookie(u.context, 'PWSESSION'), u.id);
    await u.context.close();
  }
  rmSync(prefix, { recursive: true, force: true });
  console.log('ok - two servers behind nginx: spread, sticky, and a stopped instance');
}

let failed = false;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
  args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [] });
try {
  await isolationEventsAndMarkup(browser);
  await behindNginx(browser);
} catch (e) {
  failed = true;
  console.error(e);
} finally {
  await browser.close();
  for (const c of children) c.kill('SIGTERM');
}
process.exit(failed ? 1 : 0);
