// Opens each page of a folder of originals and its copy in each folder of optimized pages
// in headless Chromium, scripts off, and holds what a reader gets against each other: the
// words with the spaces between them, and the exact text of the preformatted elements.
//
//   node compare.mjs [--title=TEXT] [--jobs=N] [--show=N] ORIGINALS
//                    (--set LABEL DIR | --report LABEL DIR)...
//
// A page's copy has the same path under DIR as the page under ORIGINALS. A --set must
// show no difference; a --report is only counted. The first N pages that differ (5) are
// named with where they differ. Exit status: 0 no --set differs, 1 one does, 2 wrong
// usage.
import { readdir } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const CONTEXT = 40;

function usage(message) {
  if (message) console.error(`compare.mjs: ${message}`);
  console.error('usage: node compare.mjs [--title=TEXT] [--jobs=N] [--show=N] ORIGINALS ' +
    '(--set LABEL DIR | --report LABEL DIR)...');
  process.exit(2);
}

function parseArgs(argv) {
  const args = { title: '', jobs: 4, show: 5, originals: null, sets: [] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--set' || a === '--report') {
      if (i + 2 >= argv.length) usage(`${a} needs a label and a folder`);
      args.sets.push({ label: argv[i + 1], dir: argv[i + 2], strict: a === '--set' });
      i += 2;
    } else if (a.startsWith('--title=')) {
      args.title = a.slice('--title='.length);
    } else if (a.startsWith('--jobs=')) {
      args.jobs = Number(a.slice('--jobs='.length));
      if (!Number.isInteger(args.jobs) || args.jobs < 1) usage(`bad ${a}`);
    } else if (a.startsWith('--show=')) {
      args.show = Number(a.slice('--show='.length));
      if (!Number.isInteger(args.show) || args.show < 0) usage(`bad ${a}`);
    } else if (a.startsWith('--')) {
      usage(`unknown option ${a}`);
    } else if (args.originals === null) {
      args.originals = a;
    } else {
      usage(`a folder of copies goes after --set LABEL or --report LABEL: ${a}`);
    }
  }
  if (args.originals === null || args.sets.length === 0) usage();
  return args;
}

async function htmlFiles(root, under = '') {
  const found = [];
  for (const entry of await readdir(path.join(root, under), { withFileTypes: true })) {
    const name = path.join(under, entry.name);
    if (entry.isDirectory()) found.push(...await htmlFiles(root, name));
    else if (entry.isFile() && /\.html?$/i.test(entry.name)) found.push(name);
  }
  return under === '' ? found.sort() : found;
}

// Runs in the page. innerText is the text as laid out (CSS applied, hidden parts left
// out), so collapsing its blanks leaves the words and whether a space parts them.
function extract() {
  const words = (document.body ? document.body.innerText : '')
    .replace(/[ \t\n\r\f]+/g, ' ').trim();
  const pre = [];
  for (const el of document.querySelectorAll('pre, textarea, listing, xmp, plaintext')) {
    const name = el.localName;
    pre.push({ name, text: name === 'textarea' ? el.value : el.innerText });
  }
  return { words, pre };
}

async function openTab(browser) {
  const tab = await browser.newPage();
  await tab.setJavaScriptEnabled(false);
  tab.expected = null;
  await tab.setRequestInterception(true);
  tab.on('request', (request) => {
    const url = request.url();
    if (request.isNavigationRequest() && request.frame() === tab.mainFrame() &&
        url !== tab.expected) {
      // A page that sends the reader on (<meta http-equiv=refresh>) is read as it is:
      // "204 No Content" leaves it in place, where an abort would show an error page.
      request.respond({ status: 204 });
    } else if (/^(file|data|about):/.test(url)) {
      request.continue();
    } else {
      // Pages are local; a link to elsewhere must not wait on a network.
      request.abort();
    }
  });
  return tab;
}

async function load(tab, file) {
  tab.expected = pathToFileURL(file).href;
  // "load" waits for the style sheets, which decide what innerText holds.
  await tab.goto(tab.expected, { waitUntil: 'load', timeout: 120_000 });
  return tab.evaluate(extract);
}

function excerpt(text, at) {
  const start = Math.max(0, at - CONTEXT);
  return (start > 0 ? '…' : '') + JSON.stringify(text.slice(start, at + CONTEXT)) +
    (at + CONTEXT < text.length ? '…' : '');
}

function firstDifference(a, b) {
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) i++;
  return i;
}

function textDifference(a, b) {
  const at = firstDifference(a, b);
  return `at ${at}: ${excerpt(a, at)} became ${excerpt(b, at)}`;
}

function preDifference(a, b) {
  for (let i = 0; i < Math.min(a.length, b.length); i++) {
    if (a[i].name !== b[i].name) {
      return `element ${i + 1} is <${a[i].name}>, in the copy <${b[i].name}>`;
    }
    if (a[i].text !== b[i].text) {
      return `<${a[i].name}> ${i + 1} ${textDifference(a[i].text, b[i].text)}`;
    }
  }
  if (a.length !== b.length) {
    return `${a.length} preformatted elements, in the copy ${b.length}`;
  }
  return null;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const pages = await htmlFiles(args.originals);
  if (pages.length === 0) usage(`no .html page under ${args.originals}`);

  const results = args.sets.map((set) => ({
    ...set, compared: 0, words: [], pre: [], failed: [],
  }));

  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    args: [
      // Root (as in CI) cannot have Chromium's sandbox.
      '--no-sandbox',
      '--disable-gpu',
      '--disable-dev-shm-usage',
      // Images cannot change a page's text; not decoding them saves time.
      '--blink-settings=imagesEnabled=false',
      // Every tab is at work, not only the one in front.
      '--disable-renderer-backgrounding',
      '--disable-background-timer-throttling',
      '--disable-backgrounding-occluded-windows',
    ],
  });
  try {
    let next = 0;
    const worker = async () => {
      let tab = await openTab(browser);
      // A tab whose renderer went down fails every later load: one more try, in a new tab.
      const read = async (file) => {
        try {
          return await load(tab, file);
        } catch {
          await tab.close().catch(() => {});
          tab = await openTab(browser);
          return load(tab, file);
        }
      };
      while (next < pages.length) {
        const name = pages[next++];
        let original;
        try {
          original = await read(path.join(args.originals, name));
        } catch (e) {
          for (const r of results) r.failed.push({ name, why: `original: ${e.message}` });
          continue;
        }
        for (const r of results) {
          let copy;
          try {
            copy = await read(path.join(r.dir, name));
          } catch (e) {
            r.failed.push({ name, why: e.message });
            continue;
          }
          r.compared++;
          const words = original.words === copy.words
            ? null : textDifference(original.words, copy.words);
          const pre = preDifference(original.pre, copy.pre);
          if (words) r.words.push({ name, why: words });
          if (pre) r.pre.push({ name, why: pre });
        }
      }
      await tab.close();
    };
    await Promise.all(Array.from({ length: Math.min(args.jobs, pages.length) }, worker));
  } finally {
    await browser.close();
  }

  const labelWidth = Math.max(...results.map((r) => r.label.length), 'options'.length);
  const pad = (s, n) => String(s).padStart(n);
  console.log(`${args.title || args.originals}: ${pages.length} pages`);
  console.log(`  ${'options'.padEnd(labelWidth)}  compared  words differ  pre differ  not loaded`);
  for (const r of results) {
    console.log(`  ${r.label.padEnd(labelWidth)}  ${pad(r.compared, 8)}  ${pad(r.words.length, 12)}` +
      `  ${pad(r.pre.length, 10)}  ${pad(r.failed.length, 10)}` +
      (r.strict ? '' : '  (only reported)'));
  }
  let failed = false;
  for (const r of results) {
    const show = (what, list) => {
      // Pages finish in any order; name them in the order of their names.
      list.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
      for (const d of list.slice(0, args.show)) console.log(`  ${r.label}: ${what} ${d.name}: ${d.why}`);
      if (list.length > args.show) console.log(`  ${r.label}: ... and ${list.length - args.show} more`);
    };
    show('words differ in', r.words);
    show('preformatted text differs in', r.pre);
    show('could not load', r.failed);
    if (r.strict && r.words.length + r.pre.length + r.failed.length > 0) failed = true;
  }
  if (failed) console.log('FAIL: a page reads differently after the optimizer');
  process.exit(failed ? 1 : 0);
}

await main();
