#!/usr/bin/env node
// docs/screenshot-web.png: the page in headless Chromium after Start.
// Usage: scripts/screenshot-web.mjs [site folder]   (default: build-web/site; CHROMIUM names
// the browser)
import {createRequire} from 'node:module';
import {serve} from './serve-site.mjs';

// The test runner's copy of puppeteer-core (make web-tools).
const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const server = await serve(process.argv[2] ?? 'build-web/site');
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  ignoreDefaultArgs: ['--hide-scrollbars'],
  args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
  defaultViewport: {width: 700, height: 450},
});
const page = await browser.newPage();
await page.goto(`http://127.0.0.1:${server.address().port}/rc4-codierung.html`);
const frame = await page.waitForSelector('.rc4-frame:not([hidden]):not(.rc4-snapshot)');
await page.click('.rc4-button');
await page.mouse.move(1, 1);
await frame.screenshot({path: new URL('../docs/screenshot-web.png', import.meta.url).pathname});
await browser.close();
server.close();
console.log('wrote docs/screenshot-web.png');
