import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import { startBridge, type Bridge } from '../../devhost/bridge.mjs';

export const CHROMIUM = process.env['BRUMETA_CHROMIUM'] ?? '/usr/bin/chromium';

export interface Session {
  bridge: Bridge;
  browser: Browser;
  /** Opens the document for a window label, waiting until the view is mounted and events flow. */
  open(label: string, options?: { colorScheme?: 'light' | 'dark'; height?: number }): Promise<Page>;
  close(): Promise<void>;
}

function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

/** A devhost on a fresh data directory and its bridge, opened in the given browser. */
async function startSession(browser: Browser): Promise<Session> {
  const dataDir = await mkdtemp(join(tmpdir(), 'brumeta-ui-test-'));
  const bridge = await startBridge({ dataDir, stderr: 'ignore' });
  const contexts: BrowserContext[] = [];
  return {
    bridge,
    browser,
    async open(label, { colorScheme = 'light', height = 560 } = {}) {
      const context = await browser.newContext({ viewport: { width: 760, height }, colorScheme });
      contexts.push(context);
      const page = await context.newPage();
      page.on('pageerror', (err) => {
        throw err;
      });
      await page.goto(`${bridge.url}/index.html?label=${encodeURIComponent(label)}`);
      await page.waitForSelector('html[data-ready="true"][data-events="open"]');
      return page;
    },
    async close() {
      for (const c of contexts) await c.close().catch(() => {});
      await bridge.close();
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}

/**
 * One Chromium for the test file, and for every test its own devhost on a fresh data
 * directory, so that no test depends on what another one left behind.
 */
export function useSessions(): () => Session {
  let browser: Browser | undefined;
  let session: Session | undefined;
  beforeAll(async () => {
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close().catch(() => {});
  });
  beforeEach(async () => {
    session = await startSession(browser!);
  });
  afterEach(async () => {
    await session?.close();
    session = undefined;
  });
  return () => {
    if (!session) throw new Error('no session outside a test');
    return session;
  };
}
