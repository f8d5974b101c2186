import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useSessions } from './harness';

const SHOTS = join(import.meta.dirname, '../../test-output');

const session = useSessions();

const card = (page: Page, id: string) => page.locator(`[data-module="${id}"]`);
const switchOf = (page: Page, id: string) => card(page, id).locator(':scope > .row .toggle-track');

describe('document and theme', () => {
  it.each([
    ['settings', 'false', 'rgb(244, 245, 250)'],
    ['whatever', 'false', 'rgb(244, 245, 250)'],
    ['scratchpad', 'false', 'rgb(244, 245, 250)'],
    ['launcher', 'true', 'rgba(0, 0, 0, 0)'],
    ['emoji', 'true', 'rgba(0, 0, 0, 0)'],
  ])('label %s: data-transparent %s, body background %s', async (label, transparent, bg) => {
    const page = await session().open(label);
    expect(await page.title()).toBe('brumeta');
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('it');
    expect(await page.evaluate(() => document.documentElement.dataset['transparent'])).toBe(transparent);
    expect(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe(bg);
    await page.context().close();
  });

  it('frames a transparent panel in one rounded, blurred surface', async () => {
    const page = await session().open('shelf');
    const look = await page.evaluate(() => {
      const frame = getComputedStyle(document.querySelector('.panel-frame')!);
      const surface = getComputedStyle(document.querySelector('.panel-frame > .surface')!);
      return [frame.padding, surface.borderRadius, surface.overflow, surface.backdropFilter, surface.borderTopWidth];
    });
    expect(look).toEqual(['16px', '16px', 'hidden', 'blur(20px) saturate(1.4)', '1px']);
    await page.context().close();
  });

  it('loads exactly one script and one style sheet', async () => {
    const page = await session().open('settings');
    const assets = await page.evaluate(() =>
      performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname).filter((p) => p.startsWith('/assets/')),
    );
    expect(assets.sort()).toEqual(['/assets/index.css', '/assets/index.js']);
    await page.context().close();
  });

  it('switches every colour to dark without a reload', async () => {
    const page = await session().open('settings');
    const colours = () =>
      page.evaluate(() => {
        const s = getComputedStyle(document.documentElement);
        return ['--bg', '--text', '--accent', '--danger'].map((p) => s.getPropertyValue(p).trim());
      });
    expect(await colours()).toEqual(['#f4f5fa', '#15171c', '#6a5cff', '#e0453c']);
    await page.evaluate(() => ((window as unknown as { marker: number }).marker = 1));
    await page.emulateMedia({ colorScheme: 'dark' });
    expect(await colours()).toEqual(['#0b0c10', '#eef0f5', '#8b7fff', '#ff6b61']);
    expect(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe('rgb(11, 12, 16)');
    expect(await page.evaluate(() => (window as unknown as { marker?: number }).marker)).toBe(1);
    await page.context().close();
  });
});

describe('screenshots', () => {
  it.each(['light', 'dark'] as const)('%s theme, a module expanded', async (scheme) => {
    await mkdir(SHOTS, { recursive: true });
    const page = await session().open('settings', { colorScheme: scheme, height: 1100 });
    await page.waitForSelector('.module-card');
    const id = 'pomodoro_timer';
    if ((await switchOf(page, id).getAttribute('data-on')) !== 'true') {
      await switchOf(page, id).click();
      await expect.poll(() => switchOf(page, id).getAttribute('data-on')).toBe('true');
    }
    await card(page, id).locator('.module-name').click();
    await card(page, id).locator('.module-body select').waitFor();
    await page.screenshot({ path: join(SHOTS, `settings-${scheme}.png`) });
    await page.setViewportSize({ width: 760, height: 560 });
    await page.screenshot({ path: join(SHOTS, `settings-${scheme}-window.png`) });
    await page.context().close();
  });
});

