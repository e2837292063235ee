#!/usr/bin/env python3
"""Checks a page that quillo --html wrote in headless Chromium, measured in
the page itself (the viewport set through the DevTools protocol, not the
window's size).

    html_browser.py CHECK PAGE [ARGUMENT...]

layout PAGE          at 390 and at 1280 CSS pixels: no block is wider than
                     its box (nothing scrolls sideways), the text is at least
                     12 pixels (super- and subscripts at least 9), and every
                     line that wraps goes on under its hang (at 390 at least
                     one does)
access PAGE LANG     the language, the landmarks and the navigations'
                     names; the skip link comes first, shows when focused and
                     leads to the topics; Tab reaches every link and the
                     search field, each with a visible outline
search PAGE          the search field: made by the script only; typing keeps
                     the rows whose name or help number holds the text;
                     Enter goes to the first topic still listed
refs PAGE SECTION:TEXT>TARGET...
                     the page's cross-references, exactly these; following
                     one shows its topic
dark PAGE            with a dark screen emulated, the page's own dark
                     colours; without, its light ones
print PAGE           printed to PDF: no page ends with a heading, and the
                     search field and the bar of initials are left out
screenshot PAGE PNG WIDTH HEIGHT
                     a picture of the page's top at that viewport

Prints one line per failure; the status is 1 then, 77 when there is no
browser.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, chromium  # noqa: E402

faults = []


def fail(text):
    faults.append(text)


def url(page):
    return "file://" + os.path.abspath(page)


# In the page: the blocks wider than their box, the text smaller than its
# least size, and for each line of a hanging block that wraps, where its
# continuations begin against where they should.
MEASURE = r"""(() => {
  const wide = [];
  for (const e of document.querySelectorAll("html, body, header, main, section, nav, div, pre, "
                                            + "table, h1, h2, p, .h")) {
    if (e.scrollWidth > e.clientWidth + 1) {
      wide.push(e.tagName + (e.id ? "#" + e.id : "") + (e.className ? "." + e.className : "") +
                " " + e.scrollWidth + ">" + e.clientWidth);
    }
  }
  const small = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let t = walker.nextNode(); t; t = walker.nextNode()) {
    if (!t.data.trim()) continue;
    const e = t.parentElement;
    if (e.closest("script, style")) continue;
    const size = parseFloat(getComputedStyle(e).fontSize);
    const least = e.closest("sup, sub") ? 9 : 12;
    if (size < least) small.push(e.tagName + " " + size + "px: " + t.data.slice(0, 20));
  }
  const hangs = [];
  for (const block of document.querySelectorAll(".h")) {
    const pre = block.closest("pre");
    const box = pre.getBoundingClientRect();
    const probe = document.createElement("span");
    probe.textContent = "0000000000";
    pre.appendChild(probe);
    const ch = probe.getBoundingClientRect().width / 10;
    probe.remove();
    const hang = parseInt(block.style.getPropertyValue("--h"));
    const want = box.left + Math.min(hang * ch, box.width / 2);
    // The characters of each of the block's lines, with where they show.
    const lines = [[]];
    const texts = document.createTreeWalker(block, NodeFilter.SHOW_TEXT);
    for (let t = texts.nextNode(); t; t = texts.nextNode()) {
      for (let i = 0; i < t.data.length; i++) {
        if (t.data[i] === "\n") { lines.push([]); continue; }
        if (t.data[i] === " ") continue;
        const r = document.createRange();
        r.setStart(t, i);
        r.setEnd(t, i + 1);
        const rect = r.getBoundingClientRect();
        lines[lines.length - 1].push([Math.round(rect.top), rect.left]);
      }
    }
    for (const line of lines) {
      if (!line.length) continue;
      const rows = new Map();
      for (const [top, left] of line) rows.set(top, Math.min(rows.has(top) ? rows.get(top) : 1e9, left));
      const tops = [...rows.keys()].sort((a, b) => a - b);
      for (const top of tops.slice(1)) hangs.push([hang, rows.get(top), want]);
    }
  }
  return {wide, small, hangs, width: innerWidth};
})()"""


def check_layout(page):
    with Browser() as browser:
        for width, mobile in ((390, True), (1280, False)):
            tab = browser.open(url(page), width, 844, mobile)
            m = tab.evaluate(MEASURE)
            if m["width"] != width:
                fail("the viewport is %d pixels, not %d" % (m["width"], width))
            for w in m["wide"]:
                fail("at %d: wider than its box: %s" % (width, w))
            for s in m["small"][:10]:
                fail("at %d: text too small: %s" % (width, s))
            for hang, left, want in m["hangs"]:
                if abs(left - want) > 1:
                    fail("at %d: a line of hang %d goes on at x %.1f, not %.1f" %
                         (width, hang, left, want))
            if width == 390 and not m["hangs"]:
                fail("at 390: no hanging line wraps: the check checks nothing")


FOCUS = r"""(() => {
  const e = document.activeElement;
  const s = getComputedStyle(e);
  const r = e.getBoundingClientRect();
  return {tag: e.tagName, text: e.textContent, href: e.getAttribute("href"), id: e.id,
          outline: s.outlineStyle !== "none" && parseFloat(s.outlineWidth) >= 1,
          shown: r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < innerHeight &&
                 r.right > 0 && r.left < innerWidth,
          key: e.tagName + "|" + (e.getAttribute("href") || e.id) + "|" + e.textContent};
})()"""


def check_access(page, lang):
    with Browser() as browser:
        tab = browser.open(url(page), 1280, 900)
        facts = tab.evaluate(r"""({
          lang: document.documentElement.lang,
          headers: document.querySelectorAll("body > header").length,
          mains: document.querySelectorAll("main").length,
          navs: [...document.querySelectorAll("nav")].map(n => n.getAttribute("aria-label")),
          navsInMain: document.querySelectorAll("main nav").length,
          controls: [...document.querySelectorAll("a[href], input")].map(e =>
            e.tagName + "|" + (e.getAttribute("href") || e.id) + "|" + e.textContent),
          firstTopic: (document.querySelector("#topics > .topic") || {}).id
        })""")
        if facts["lang"] != lang:
            fail("lang %r, expected %r" % (facts["lang"], lang))
        if facts["headers"] != 1 or facts["mains"] != 1:
            fail("%d headers and %d main parts" % (facts["headers"], facts["mains"]))
        if facts["navs"] != ["Contents", "Index"] or facts["navsInMain"] != 2:
            fail("navigations %s" % facts["navs"])
        # The first Tab: the skip link, shown and outlined.
        tab.key("Tab", keycode=9)
        skip = tab.evaluate(FOCUS)
        if skip["text"] != "Skip to the topics" or skip["href"] != "#topics":
            fail("the first Tab reaches %s" % skip)
        if not skip["shown"] or not skip["outline"]:
            fail("the focused skip link is not visible: %s" % skip)
        tab.key("Enter", keycode=13, text="\r")
        where = tab.evaluate("location.hash")
        tab.key("Tab", keycode=9)
        after = tab.evaluate(FOCUS)
        if where != "#topics" or after["href"] != "#" + str(facts["firstTopic"]):
            fail("the skip link leads to %s, then Tab to %s, not to the first topic %s" %
                 (where, after, facts["firstTopic"]))
        # Every control, in turn, from the start of a fresh page.
        tab = browser.open(url(page), 1280, 900)
        reached = []
        for _ in range(len(facts["controls"])):
            tab.key("Tab", keycode=9)
            focus = tab.evaluate(FOCUS)
            reached.append(focus["key"])
            if not focus["outline"] or not focus["shown"]:
                fail("focused but not visibly: %s" % focus)
        missing = sorted(set(facts["controls"]) - set(reached))
        if missing:
            fail("Tab never reaches %d controls: %s" % (len(missing), missing[:5]))


ROWS = r"""[...document.querySelectorAll("#contents tbody tr")].filter(r => !r.hidden)
  .map(r => [r.cells[0].textContent, r.cells[1].textContent])"""
INDEX_ROWS = ROWS.replace("#contents", "#index")


def check_search(page):
    with Browser() as browser:
        tab = browser.open(url(page), 1280, 900)
        tab.send("Emulation.setScriptExecutionDisabled", value=True)
        tab.send("Page.reload")
        browser.wait_event("Page.loadEventFired", tab.session)
        if tab.evaluate("document.querySelectorAll('input').length") != 0:
            fail("without scripts the page has a field")
        tab = browser.open(url(page), 1280, 900)
        place = tab.evaluate("""(() => { const f = document.getElementById("find");
          return f ? [f.closest(".search").nextElementSibling.className, f.labels[0].textContent]
                   : null; })()""")
        if place != ["lists", "Find a topic"]:
            fail("the search field: %s" % (place,))
            return
        every = tab.evaluate(ROWS)
        every_index = tab.evaluate(INDEX_ROWS)
        tab.evaluate("document.getElementById('find').focus()")
        typed = ""
        for text in ("bo", "X", "1", "", "zzz"):
            tab.evaluate("document.getElementById('find').select()")
            if text:
                tab.type(text)
            else:
                tab.key("Backspace", keycode=8)
            typed = text.lower()
            for rows, shown, where in ((every, tab.evaluate(ROWS), "contents"),
                                       (every_index, tab.evaluate(INDEX_ROWS), "index")):
                want = [r for r in rows if typed in r[0].lower() or typed in r[1]]
                if shown != want:
                    fail("after %r the %s show %s, expected %s" % (text, where, shown, want))
            count = tab.evaluate("document.querySelector('.search output').value")
            want = "" if not typed else "%d of %d topics" % (
                len([r for r in every if typed in r[0].lower() or typed in r[1]]), len(every))
            if count != want:
                fail("after %r the count says %r, expected %r" % (text, count, want))
        tab.evaluate("document.getElementById('find').select()")
        tab.type("BOX")
        first = tab.evaluate(ROWS)[0]
        tab.key("Enter", keycode=13, text="\r")
        landed = tab.evaluate("""[location.hash,
          document.activeElement.closest("section") && document.activeElement.closest("section").id,
          document.querySelector(location.hash + " h2").textContent]""")
        if landed[0] != landed[1] and "#" + (landed[1] or "") != landed[0]:
            fail("Enter: at %s, the focus in %s" % (landed[0], landed[1]))
        if not landed[2].startswith(first[0]):
            fail("Enter goes to %s, not to the first topic listed, %s" % (landed, first))


def check_refs(page, expected):
    with Browser() as browser:
        tab = browser.open(url(page), 1280, 900)
        refs = tab.evaluate("""[...document.querySelectorAll("a.ref")].map(a =>
          a.closest("section").id + ":" + a.textContent + ">" + a.getAttribute("href").slice(1))""")
        if sorted(refs) != sorted(expected):
            fail("cross-references %s, expected %s" % (refs, expected))
        if refs:
            tab.evaluate("document.querySelector('a.ref').click()")
            shown = tab.evaluate("""(() => { const t = document.querySelector(location.hash);
              const r = t.getBoundingClientRect();
              return [location.hash, r.top >= -1 && r.top < innerHeight]; })()""")
            target = "#" + refs[0].rpartition(">")[2]
            if shown != [target, True]:
                fail("following %s shows %s" % (refs[0], shown))


COLOURS = r"""(() => {
  const c = e => { const s = getComputedStyle(document.querySelector(e));
                   return [s.color, s.backgroundColor]; };
  return {dark: matchMedia("(prefers-color-scheme: dark)").matches, body: c("body"),
          link: c("nav a[href]")[0], mark: c("mark")[1]};
})()"""


def check_dark(page):
    schemes = {
        "light": {"dark": False, "body": ["rgb(27, 27, 27)", "rgb(255, 255, 255)"],
                  "link": "rgb(6, 69, 173)", "mark": "rgb(255, 213, 79)"},
        "dark": {"dark": True, "body": ["rgb(245, 245, 245)", "rgb(18, 18, 18)"],
                 "link": "rgb(135, 176, 246)", "mark": "rgb(56, 47, 17)"},
    }
    with Browser() as browser:
        for scheme, want in schemes.items():
            tab = browser.open(url(page), 1280, 900,
                               media=[{"name": "prefers-color-scheme", "value": scheme}])
            have = tab.evaluate(COLOURS)
            if have != want:
                fail("%s: colours %s, expected %s" % (scheme, have, want))


def check_print(page):
    with Browser() as browser:
        tab = browser.open(url(page), 1280, 900)
        headings = set(tab.evaluate("""[...document.querySelectorAll("h1, h2")]
          .map(h => h.textContent.replace(/\\s+/g, " ").trim())"""))
        bar = tab.evaluate("document.querySelector('.az').textContent")
        with tempfile.TemporaryDirectory() as work:
            pdf = os.path.join(work, "page.pdf")
            tab.pdf(pdf)
            info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
            pages = int([l for l in info.splitlines() if l.startswith("Pages:")][0].split()[1])
            if pages < 3:
                fail("%d pages: the check checks little" % pages)
            for number in range(1, pages + 1):
                text = subprocess.run(["pdftotext", "-f", str(number), "-l", str(number), pdf,
                                       "-"], capture_output=True, text=True).stdout
                lines = [" ".join(l.split()) for l in text.splitlines() if l.strip()]
                if lines and lines[-1] in headings:
                    fail("page %d ends with the heading %r" % (number, lines[-1]))
                for line in lines:
                    if line.startswith("Find a topic") or line == " ".join(bar.split()):
                        fail("page %d prints %r" % (number, line))


def screenshot(page, png, width, height):
    with Browser() as browser:
        tab = browser.open(url(page), int(width), int(height), int(width) < 600)
        tab.screenshot(png)


def main():
    if chromium() is None:
        print("SKIP: chromium is not installed")
        return 77
    check, page, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    checks = {"layout": check_layout, "access": check_access, "search": check_search,
              "refs": lambda p, *e: check_refs(p, list(e)), "dark": check_dark,
              "print": check_print, "screenshot": screenshot}
    checks[check](page, *arguments)
    for fault in faults:
        print("FAIL: %s: %s: %s" % (check, page, fault))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
