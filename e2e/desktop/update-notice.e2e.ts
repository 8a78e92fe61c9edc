// The update banner in the desktop window, answered by a local HTTPS server. The test makes its
// own certificate for the update server's host name; the test build routes the window's traffic
// through a local proxy to that server and accepts that certificate for that host only.
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync, existsSync } from 'node:fs';
import { createServer as createHttpServer, type Server } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import { connect, type AddressInfo } from 'node:net';
import path from 'node:path';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';

import { UPDATE_MANIFEST_URL } from '../../ui/settings/update/updateCheck';
import { waitForDashboard } from './app-data';
import { withDesktopSessions, type SessionHost } from './desktop-host';

const manifest = new URL(UPDATE_MANIFEST_URL);
const DOWNLOAD = `https://${manifest.hostname}/indir/Pelvar_0.1.2_x64-setup.exe`;

interface Answer {
  status: number;
  body: string;
}

interface Request {
  method?: string;
  path?: string;
  accept?: string;
}

const listen = (server: Server) =>
  new Promise<number>((resolve) => server.listen(0, '127.0.0.1', () => resolve((server.address() as AddressInfo).port)));

/** A certificate for the update server's host name, made for this run only. */
function makeCertificate(folder: string) {
  const key = path.join(folder, 'key.pem');
  const cert = path.join(folder, 'cert.pem');
  execFileSync('openssl', [
    'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2',
    '-keyout', key, '-out', cert,
    '-subj', `/CN=${manifest.hostname}`, '-addext', `subjectAltName=DNS:${manifest.hostname}`,
  ], { stdio: 'ignore' });
  return { key: readFileSync(key), cert: readFileSync(cert), certFile: cert };
}

/** Waits in the page until the expression is true. */
const waitInPage = (host: SessionHost, expression: string) =>
  host.run(`while (!(${expression})) await new Promise((resolve) => setTimeout(resolve, 50));`);

const pageHas = (host: SessionHost, selector: string) => host.run<boolean>(`return !!document.querySelector(args[0]);`, selector);

describe('the update banner', () => {
  const desktop = withDesktopSessions();
  let log: string;
  let answer: Answer;
  let requests: Request[];
  let server: Server;
  let proxy: Server;
  let env: Record<string, string>;

  beforeAll(async () => {
    log = path.join(desktop.folder, 'opened-urls.txt');
    const tls = makeCertificate(desktop.folder);
    server = createHttpsServer({ key: tls.key, cert: tls.cert }, (request, response) => {
      requests.push({ method: request.method, path: request.url, accept: request.headers.accept });
      const found = request.url === manifest.pathname;
      response.writeHead(found ? answer.status : 404, {
        'Content-Type': 'application/json',
        'Access-Control-Allow-Origin': '*',
      });
      response.end(found ? answer.body : '');
    });
    const serverPort = await listen(server);
    // Every tunnel to the update server's host goes to the local server; nothing else gets out.
    proxy = createHttpServer((_, response) => response.writeHead(403).end());
    proxy.on('connect', (request, socket, head) => {
      if (request.url !== `${manifest.hostname}:443`) return socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
      const upstream = connect(serverPort, '127.0.0.1', () => {
        socket.write('HTTP/1.1 200 Connection Established\r\n\r\n');
        upstream.write(head);
        upstream.pipe(socket).pipe(upstream);
      });
      upstream.on('error', () => socket.destroy());
      socket.on('error', () => upstream.destroy());
    });
    env = {
      PELVAR_TEST_PROXY: `http://127.0.0.1:${await listen(proxy)}`,
      PELVAR_TEST_TLS_CERT: tls.certFile,
      PELVAR_TEST_TLS_HOST: manifest.hostname,
      PELVAR_TEST_URL_LOG: log,
    };
  });

  beforeEach(() => {
    requests = [];
    rmSync(log, { force: true });
  });

  afterAll(() => {
    server?.close();
    proxy?.close();
  });

  it('announces a newer version with its notes as text, opens its download and goes when dismissed', async () => {
    const notes = '<b>Daha hızlı</b> açılış';
    answer = { status: 200, body: JSON.stringify({ version: 'v0.1.2', downloadUrl: DOWNLOAD, notes, sha256: 'yok' }) };
    await desktop.withHost({ env }, async (host) => {
      await waitForDashboard(host);
      await waitInPage(host, `document.querySelector('.update-notice')`);
      expect(requests).toEqual([{ method: 'GET', path: manifest.pathname, accept: 'application/json' }]);
      const banner = await host.run<Record<string, unknown>>(`
        const banner = document.querySelector('section.update-notice');
        return {
          role: banner.getAttribute('role'),
          label: banner.getAttribute('aria-label'),
          title: banner.querySelector('strong').textContent,
          notes: banner.querySelector('.update-notice__copy span').textContent,
          markup: banner.querySelectorAll('.update-notice__copy b').length,
          dot: !!document.querySelector('.notification-button i'),
          // A screen reader announces what comes into a live region it knows already, not one
          // that arrives holding its text: the banner comes inside one that was there before it.
          inLiveRegion: !!banner.parentElement.closest('[aria-live]'),
        };`);
      expect(banner).toEqual({
        role: 'status', label: 'Yeni sürüm hazır', title: 'Pelvar 0.1.2 hazır', notes, markup: 0, dot: true, inLiveRegion: true,
      });

      await host.run(`document.querySelector('.update-notice__action').click();`);
      await expect.poll(() => existsSync(log) && readFileSync(log, 'utf8')).toBe(`${DOWNLOAD}\n`);
      expect(await pageHas(host, '.update-notice')).toBe(true);

      await host.run(`document.querySelector('[aria-label="Güncelleme bildirimini kapat"]').click();`);
      expect(await pageHas(host, '.update-notice')).toBe(false);
      expect(await pageHas(host, '.notification-button i')).toBe(false);
    });
  });

  it.each([
    ['the running version', { status: 200, body: JSON.stringify({ version: '0.1.1', downloadUrl: DOWNLOAD }) }],
    ['a missing manifest', { status: 404, body: '{}' }],
  ])('shows nothing for %s', async (_, given) => {
    answer = given;
    await desktop.withHost({ env }, async (host) => {
      await waitForDashboard(host);
      await expect.poll(() => requests.length).toBe(1);
      // The page has the whole answer once the manifest's resource entry is there; the check and
      // any banner follow within the next frames.
      await waitInPage(host, `performance.getEntriesByName(${JSON.stringify(UPDATE_MANIFEST_URL)}).some((entry) => entry.responseEnd > 0)`);
      await host.run(`for (let frame = 0; frame < 2; frame++) await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));`);
      expect(await pageHas(host, '.update-notice')).toBe(false);
      expect(await pageHas(host, '.notification-button i')).toBe(false);
      // The banner's live region waits in place, empty, for a banner to come.
      expect(await pageHas(host, '.workspace > [aria-live]:empty')).toBe(true);
    });
  });
});
