// Runs the parser comparison page function in Chromium and prints its figures.
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serveDist } from '../chromium.mjs';

const served = await serveDist(resolve('build/bench-import'));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage();
  await page.goto(served.origin);
  await page.waitForFunction(() => window.bench !== undefined);
  console.log(JSON.stringify(await page.evaluate(() => window.bench.compareParsers(100_000, 3)), null, 2));
} finally {
  await browser.close();
  served.close();
}
