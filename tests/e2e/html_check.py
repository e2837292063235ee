#!/usr/bin/env python3
"""Checks the structure of a page that quillo --html wrote (or that a
browser made of it: chromium --dump-dom).

    html_check.py PAGE [EXPECTATION...]

Always checked:
  - every element is closed, in the order it was opened (void elements
    aside), and nothing is closed that was not open;
  - every id is unique, and every link "#id" leads to one;
  - the page has a language, one header and one main part, and a link to
    the topics first when it has topics;
  - each topic is a section with an id that begins with H_ and a heading
    whose text ends in the help number in parentheses (or is "(topic N)"
    for a name that shows nothing);
  - no link lies inside another;
  - the contents list the sections in their order, each with its help
    number;
  - the index holds the same topics in the order of the manual's index:
    the exchange sort (for each entry P and each later entry Q, exchange
    them when P's name is greater), run here as written;
  - every "&" in the file begins one of the four escapes.

EXPECTATION is one of
  sections=N          the page has N topic sections
  text=ID:TEXT        the section's text (tags left out) holds TEXT
  mark=ID:WORD        a <mark> in the section holds exactly WORD
  bold=ID:WORD        a <b> in the section holds exactly WORD
  ref=ID:TEXT>TARGET  a cross-reference in the section, TEXT, leads to TARGET
  refs=N              the page has N cross-references
  title=TEXT          the page's <title> is TEXT
  intro=TEXT          the introduction's text holds TEXT
TEXT may hold \\n and \\t, and \\uXXXX for any character.

Prints one line per failure; the status is 1 when there is one.
"""
import re
import sys
from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.faults = []
        self.ids = {}
        self.links = []
        self.title = ""
        self.sections = []  # [id, heading text, body text]
        self.intro = ""
        self.navs = {}  # nav id -> [[href, name, number text]]
        self.marks = []  # (section id, text)
        self.bolds = []
        self.nav = None
        self.row = None
        self.cell = None
        self.section = None
        self.in_intro = False
        self.in_heading = False
        self.captures = []  # [tag, text] of open mark and b elements
        self.refs = []  # (section id, text, target)
        self.ref = None  # [text, target] of the cross-reference in progress
        self.lang = None
        self.landmarks = []
        self.first_in_body = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "a" and "a" in self.stack:
            self.faults.append("a link inside a link: %s" % attrs)
        if tag == "html":
            self.lang = attrs.get("lang")
        if tag in ("header", "main"):
            self.landmarks.append(tag)
        if self.stack == ["html", "body"] and self.first_in_body is None:
            self.first_in_body = (tag, attrs)
        if tag not in VOID:
            self.stack.append(tag)
        if tag == "a" and "ref" in attrs.get("class", "").split():
            self.ref = ["", attrs.get("href", "")[1:]]
        if "id" in attrs:
            if attrs["id"] in self.ids:
                self.faults.append("id %r is not unique" % attrs["id"])
            self.ids[attrs["id"]] = tag
        if tag == "a" and attrs.get("href", "").startswith("#"):
            self.links.append(attrs["href"][1:])
            if self.row is not None:
                self.row[0] = attrs["href"][1:]
        if tag == "nav":
            self.nav = attrs.get("id")
            self.navs[self.nav] = []
        if tag == "tr" and self.nav is not None:
            self.row = [None, "", ""]
            self.cell = 0
        if tag == "td" and self.row is not None:
            self.cell += 1
        if tag == "section":
            if attrs.get("id") == "introduction":
                self.in_intro = True
            elif "topic" in attrs.get("class", "").split():
                self.section = [attrs.get("id"), "", ""]
                self.sections.append(self.section)
        if tag == "h2" and self.section is not None:
            self.in_heading = True
        if tag in ("mark", "b"):
            self.captures.append([tag, ""])

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1] != tag:
            self.faults.append("</%s> closes %s" % (tag, self.stack[-1] if self.stack else
                                                      "nothing"))
            if tag in self.stack:
                while self.stack.pop() != tag:
                    pass
            return
        self.stack.pop()
        if tag == "a" and self.ref is not None:
            self.refs.append((self.section[0] if self.section is not None else None,
                              self.ref[0], self.ref[1]))
            self.ref = None
        if tag == "nav":
            self.nav = None
        if tag == "tr" and self.row is not None:
            if self.row[0] is not None:
                self.navs[self.nav].append(self.row)
            self.row = None
        if tag == "section":
            self.section = None
            self.in_intro = False
        if tag == "h2":
            self.in_heading = False
        if tag in ("mark", "b"):
            kind, text = self.captures.pop()
            where = self.section[0] if self.section is not None else None
            (self.marks if kind == "mark" else self.bolds).append((where, text))

    def handle_data(self, data):
        if "title" in self.stack:
            self.title += data
        if self.row is not None and self.cell in (1, 2):
            self.row[self.cell] += data
        if self.in_intro:
            self.intro += data
        if self.section is not None:
            self.section[1 if self.in_heading else 2] += data
        for capture in self.captures:
            capture[1] += data
        if self.ref is not None:
            self.ref[0] += data


def unescape_argument(text):
    return (text.replace("\\n", "\n").replace("\\t", "\t").encode("latin-1", "backslashreplace")
            .decode("unicode_escape"))


def exchange_sorted(rows):
    rows = list(rows)
    for p in range(len(rows)):
        for q in range(p + 1, len(rows)):
            # The names' bytes as the help file has them: code page 437.
            if rows[p][1].encode("cp437") > rows[q][1].encode("cp437"):
                rows[p], rows[q] = rows[q], rows[p]
    return rows


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        raw = f.read()
    faults = []
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        print("FAIL: %s is not UTF-8: %s" % (path, e))
        return 1
    for match in re.finditer(r"&(?!amp;|lt;|gt;|quot;)", text):
        faults.append("a bare & at byte %d" % match.start())
    page = Page()
    page.feed(text)
    page.close()
    faults += page.faults
    if page.stack:
        faults.append("left open at the end: %s" % " ".join(page.stack))
    for link in page.links:
        if link not in page.ids:
            faults.append("link #%s leads to no id" % link)

    topics = [s for s in page.sections if s[0] is not None]
    if not page.lang:
        faults.append("the page has no language")
    if page.landmarks != ["header", "main"]:
        faults.append("landmarks %s, expected a header and a main part" % page.landmarks)
    if topics:
        first = page.first_in_body
        if first is None or first[0] != "a" or first[1].get("href") != "#topics" or \
                "topics" not in page.ids:
            faults.append("the first thing in the body is %s, not a link to the topics" %
                          (first,))
    for section_id, heading, _ in topics:
        if not section_id.startswith("H_"):
            faults.append("section id %r does not begin with H_" % section_id)
        if not re.search(r"\(\s*-?\d+\)$|^\(topic -?\d+\)$", heading):
            faults.append("heading %r of %s has no help number" % (heading, section_id))
    contents = page.navs.get("contents", [])
    index = page.navs.get("index", [])
    if [row[0] for row in contents] != [t[0] for t in topics]:
        faults.append("the contents are not the sections in their order: %s / %s" %
                      ([row[0] for row in contents], [t[0] for t in topics]))
    for row, (section_id, heading, _) in zip(contents, topics):
        number = re.search(r"\((?:topic )?\s*(-?\d+)\)$", heading)
        if number is None or number.group(1) != row[2]:
            faults.append("contents: %s has number %r, its heading %r" % (row[0], row[2],
                                                                           heading))
    expected_index = [row[0] for row in exchange_sorted(contents)]
    if [row[0] for row in index] != expected_index:
        faults.append("the index order %s, expected %s" % ([row[0] for row in index],
                                                           expected_index))

    sections = {s[0]: s for s in topics}
    for expectation in sys.argv[2:]:
        kind, _, value = expectation.partition("=")
        where, _, what = value.partition(":")
        what = unescape_argument(what)
        if kind == "sections":
            if len(topics) != int(value):
                faults.append("%d topic sections, expected %s" % (len(topics), value))
        elif kind == "title":
            if page.title != unescape_argument(value):
                faults.append("title %r, expected %r" % (page.title, unescape_argument(value)))
        elif kind == "intro":
            if unescape_argument(value) not in page.intro:
                faults.append("the introduction %r lacks %r" % (page.intro,
                                                                 unescape_argument(value)))
        elif kind == "text":
            if where not in sections or what not in sections[where][2]:
                faults.append("section %s lacks the text %r: %r" %
                              (where, what, sections.get(where, [None, "", "(none)"])[2]))
        elif kind == "refs":
            if len(page.refs) != int(value):
                faults.append("%d cross-references, expected %s: %s" % (len(page.refs), value,
                                                                        page.refs))
        elif kind == "ref":
            text, _, target = what.rpartition(">")
            if (where, text, target) not in page.refs:
                faults.append("no cross-reference %r to %s in %s: %s" %
                              (text, target, where, [r for r in page.refs if r[0] == where]))
        elif kind in ("mark", "bold"):
            found = page.marks if kind == "mark" else page.bolds
            if (where, what) not in found:
                faults.append("no %s %r in %s: %s" % (kind, what, where,
                                                      [f for f in found if f[0] == where]))
        else:
            faults.append("unknown expectation %r" % expectation)
    for fault in faults:
        print("FAIL: %s: %s" % (path, fault))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
