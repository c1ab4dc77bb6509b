// Writes pages made to trip a byte-level optimizer: whitespace that a browser shows
// (preformatted text, form fields) next to whitespace it folds away, inline elements and
// comments between words, and markup whose end a scanner can get wrong (scripts holding
// "<!--" and "</script"-like strings, quoted ">" in attributes, conditional comments,
// upper-case tags), text that a comment's removal would make markup of ("<" + "<!-- -->"
// + "b>"), zero-width spaces at line ends, attribute values across lines. Two pages more
// hold the shapes that a scanner reading ahead for each tag takes quadratic time over,
// large enough to take seconds there. The same seed gives the same pages.
//
//   node generate_pages.mjs FOLDER [COUNT] [SEED]
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';

// mulberry32: small, and the same numbers on every Node.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const WORDS = ('alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima ' +
  'mike november oscar papa quebec romeo sierra tango uniform victor whiskey xray yankee ' +
  'zulu größe café naïve ½ x=1 a<b fin').split(' ');

function makePage(rnd) {
  const int = (n) => Math.floor(rnd() * n);
  const pick = (list) => list[int(list.length)];
  const chance = (p) => rnd() < p;
  const word = () => pick(WORDS).replace('<', '&lt;');
  const words = (n) => Array.from({ length: n }, word).join(' ');
  const upper = chance(0.25);
  const tag = (name) => (upper || chance(0.1) ? name.toUpperCase() : name);
  // Blanks a browser folds: the optimizer may drop them, and must drop no more.
  const blank = () => pick(['', ' ', '  ', '\t', ' \t ', '    ']);
  const indent = () => pick(['', '  ', '    ', '\t', '\t\t', '        ']);
  // An attribute list whose quoted values hold what ends a tag or starts a comment.
  const attrs = () => pick([
    '', ' class="x"', ' title="a > b"', " title='x>y'", ' data-x="<!-- not a comment -->"',
    ' title="</pre>"', ' id=plain', ' title="line\none"', ' data-y=">"',
    ' title="two\n      lines"', " data-z='a\n\n  <!-- b -->\n  c'",
  ]);

  // Lines of preformatted content: blank lines, indentation, trailing blanks, and text
  // that looks like markup or a comment but is not one there.
  const preLines = (raw) => {
    const lines = [];
    const n = 1 + int(8);
    for (let i = 0; i < n; i++) {
      const kind = int(10);
      if (kind < 2) lines.push('');
      else if (kind < 3) lines.push(blank() || '   ');
      else if (kind < 4 && raw) lines.push(`${indent()}<b>${word()}</b> <!-- ${word()} -->`);
      else if (kind < 5 && !raw) {
        lines.push(pick([
          `${indent()}<b>${word()}</b>\n${indent()}<a href="#">${word()}</a>`,
          // Inside, only a real end tag ends the element.
          `${indent()}<a title="</pre>">${word()}</a>${blank()}`,
          `${indent()}<!-- </pre> -->${blank()}`,
          `${indent()}<pre-note>${word()}</pre-note>`,
          `${indent()}</preformatted>${blank()}`,
        ]));
      } else lines.push(`${indent()}${words(1 + int(4))}${blank()}`);
    }
    return lines.join('\n');
  };

  const inline = () => {
    // Words in inline elements with line breaks, indentation and comments between them.
    const parts = [];
    const n = 3 + int(8);
    for (let i = 0; i < n; i++) {
      const sep = pick(['\n', ' \n', '\n  ', '\n\n', ' ', '', '\n\t', '\n\n\n   ']);
      const w = word();
      const piece = pick([
        () => w,
        () => `<${tag('b')}>${w}</${tag('b')}>`,
        () => `<${tag('a')} href="#${w}"${attrs()}>${w}\n${indent()}${word()}</${tag('a')}>`,
        () => `<span>${w}</span>`,
        () => `<${tag('span')}${attrs()}>\n${indent()}${w}\n</${tag('span')}>`,
        () => `${w}<!-- ${word()} -->${word()}`,
        () => `${w} <!-- ${word()} --> ${word()}`,
        () => `${w}<!--\n${indent()}${word()}\n-->${word()}`,
        () => `${w}\n<!-- ${word()} -->\n${word()}`,
        () => `${w}<!---->${word()}`,
        // Comments that end sooner than they seem to.
        () => `${w}<!-->${word()}`,
        () => `${w}<!--->${word()}`,
        () => `${w} <!-- ${word()} <!-- ${word()} --> ${word()} -->`,
        () => `<a title="<!--">${w}</a>\n${indent()}${word()}`,
        () => `<i>${w}</i><!-- x -->\n<i>${word()}</i>`,
        () => `${w}&nbsp;`,
        () => `${w}\u00a0`,
        () => `${w}<br>`,
        () => `<code>${w}</code>`,
        // A "<" of the text, a comment, then what would make a tag, an end tag, a comment
        // or a bogus comment of them once the comment is gone; alone and nested.
        () => `${w} <<!-- ${word()} -->${pick(['b', 'i', '/b', '!', '!-- x --', '?x'])}> ${word()}`,
        () => `${w}<<<!-- -->!-- -->${pick(['b', 'em', '/p'])}>${word()}`,
        () => `<<!-- -->!-- <code>${w}</code> -->${word()}`,
        () => `<<!--a--><!--b-->${pick(['b', 'span'])}>${w}`,
        // A zero-width space at a line's end or start: the browser draws nothing for
        // the line break beside it.
        () => `${w}${pick(['&#8203;', '&#x200B;', '\u200b', '&ZeroWidthSpace;'])}\n${indent()}${word()}`,
        () => `${w}\n${pick(['&#8203;', '&#x200b;', '\u200b'])}${word()}`,
        () => `${w}&#8203;\n<!-- ${word()} -->\n\n${word()}`,
        // Form fields whose value runs over lines.
        () => `<input value="${w}\n      ${word()}"> <a href="#"\n   title="${w}\n  ${word()}">${word()}</a>`,
      ])();
      parts.push(i === 0 ? piece : sep + indent() + piece);
    }
    return parts.join('') + blank();
  };

  const blocks = [
    // Paragraphs and lists of inline text.
    () => `<${tag('p')}${attrs()}>\n${indent()}${inline()}\n</${tag('p')}>`,
    () => `<div>${inline()}</div>`,
    () => `<ul>\n${Array.from({ length: 1 + int(4) }, () => `  <li>${inline()}`).join('\n')}\n</ul>`,
    () => `<table>\n  <tr>\n    <td>${inline()}</td>\n    <td>\n      ${word()}\n    </td>\n  </tr>\n</table>`,
    () => `<h2>\n  ${words(2)}\n</h2>`,
    // Preformatted elements: the closing tag may sit indented on a line of its own, so
    // the blanks before it are still inside.
    () => {
      const t = tag(pick(['pre', 'pre', 'pre', 'listing']));
      return `${indent()}<${t}${attrs()}>${pick(['\n', '', '\n\n'])}${preLines(false)}\n${indent()}</${t}>`;
    },
    () => `<blockquote>\n  <${tag('pre')}>${preLines(false)}${blank()}</${tag('pre')}>\n</blockquote>`,
    () => `<${tag('xmp')}${attrs()}>\n${preLines(true)}\n${indent()}</${tag('xmp')}>`,
    () => `<form><${tag('textarea')}${attrs()} rows=4>${pick(['\n', '', '\n\n'])}${preLines(true)}\n${indent()}</${tag('textarea')}></form>`,
    () => `<${tag('textarea')}>  </pre>\n\n  ${words(2)}  \n</${tag('textarea')}>`,
    // Tags broken over lines.
    () => `<${tag('pre')}\n${indent()}class="x"\n>${preLines(false)}</${tag('pre')}\n>`,
    () => `<pre>${words(2)}<!--\n\n  ${word()}\n-->  ${word()}\n\n</pre>`,
    // Raw text elements a browser does not show with scripts off, whose end must still be
    // found where the browser finds it.
    () => `<${tag('script')}>\n  var a = "<!--";\n  var b = "</scr" + "ipt>";\n  var c = '${word()}';\n</${tag('script')}>`,
    () => `<script type="text/javascript"><!--\n  document.write("<script src='x.js'><\\/script>");\n  // ${word()}\n//--></script>`,
    () => `<script>\n  if (a < b && c > d) { s = '<!-- ' + "-->"; }\n\n  t = "</SCR" + "IPT >";\n</script>`,
    () => `<${tag('style')}>\n  /* <!-- ${word()} --> */\n  p   {  margin :  0  }\n\n</${tag('style')}>`,
    () => `<noscript>\n  <p>${inline()}</p>\n</noscript>`,
    () => `<iframe srcdoc="<p>${word()}</p>">\n  ${words(3)}\n\n</iframe>`,
    () => `<noembed>\n  ${words(3)}\n</noembed>`,
    () => `<noframes>\n  ${words(3)}\n</noframes>`,
    // Conditional comments: hidden from this browser, and the revealed kinds.
    () => `<!--[if IE]>\n  <p>${words(3)}</p>\n\n<![endif]-->`,
    () => `<!--[if !IE]><!-->\n  <p>${inline()}</p>\n<!--<![endif]-->`,
    () => `<![if !IE]>\n  <p>${words(2)}\n  ${word()}</p>\n<![endif]>`,
    () => `${word()}<!--[if lt IE 9]>${word()}<![endif]-->${word()}`,
    // A comment alone between blocks, over several lines.
    () => `<!--\n  ${words(3)}\n\n  <p>${word()}</p>\n-->`,
  ];

  const lines = [];
  const doctype = pick(['<!DOCTYPE html>', '<!doctype html>',
    '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">', '']);
  if (doctype) lines.push(doctype);
  lines.push(`<${tag('html')}>`, `<${tag('head')}>`, '<meta charset="utf-8">');
  lines.push(`<${tag('title')}>  ${words(2)}\n  ${word()}  </${tag('title')}>`);
  if (chance(0.3)) lines.push(`<style>\n  body { font-family: serif; }\n</style>`);
  lines.push(`</${tag('head')}>`, `<${tag('body')}>`);
  const n = 6 + int(14);
  for (let i = 0; i < n; i++) {
    lines.push(pick(blocks)());
    if (chance(0.3)) lines.push(blank());
  }
  // After <plaintext> nothing ends it: the rest of the file is shown as it is. A page
  // cut off inside <pre> is preformatted up to its end too.
  const end = rnd();
  if (end < 0.1) {
    lines.push(`<${tag('plaintext')}>`, preLines(true), `  </${tag('plaintext')}>`, '', '  <!-- x -->');
  } else if (end < 0.15) {
    lines.push(`<${tag('pre')}>`, preLines(false));
  } else {
    lines.push(`</${tag('body')}>`, `</${tag('html')}>`);
  }
  let text = lines.join('\n') + (chance(0.9) ? '\n' : '');
  // Line breaks as Windows writes them, and a byte order mark, on some pages.
  if (chance(0.2)) text = text.replace(/\n/g, '\r\n');
  // Some pages in windows-1252, where a no-break space is the single byte A0 and a
  // zero-width space can only be a reference.
  if (chance(0.15)) {
    const latin1 = text.replace('<meta charset="utf-8">', '<meta charset="windows-1252">')
      .replace(/\u200b/g, '&#8203;');
    return Buffer.from(latin1, 'latin1');
  }
  if (chance(0.1)) text = '\ufeff' + text;
  return Buffer.from(text, 'utf8');
}

// The shapes that cost a scanner quadratic time: comments closed by "--!>", each of which
// has it look for "-->" up to the page's end; and pre elements left open, each "</listing>"
// after them making it search all of them.
function quadraticPages() {
  const comments = '<!DOCTYPE html>\n<p>before\n' + '<!-- --!>'.repeat(10000) + '\n<p>after\n';
  const pres = '<!DOCTYPE html>\n<p>before\n' + '<pre>'.repeat(20000) + ' a\n  b  \n' +
    '</listing>'.repeat(20000) + '\n<p>after\n';
  return [
    { name: 'quadratic-bang-comments.html', text: comments },
    { name: 'quadratic-open-pres.html', text: pres },
  ];
}

async function main() {
  const [folder, count = '200', seed = '20240607'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node generate_pages.mjs FOLDER [COUNT] [SEED]');
    process.exit(2);
  }
  const rnd = random(Number(seed));
  await mkdir(folder, { recursive: true });
  const total = Number(count);
  for (let i = 0; i < total; i++) {
    const name = `page${String(i).padStart(3, '0')}.html`;
    await writeFile(path.join(folder, name), makePage(rnd));
  }
  for (const page of quadraticPages()) await writeFile(path.join(folder, page.name), page.text);
}

await main();
