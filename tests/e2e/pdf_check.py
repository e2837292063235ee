#!/usr/bin/env python3
"""Checks of quillo --pdf's bookmarks and index links against the manual.

  pdf_check.py marks HELP MANUAL PDF
      HELP is the help file, MANUAL the manual with bare codes that quillo
      writes for it (with the same title), PDF what quillo --pdf wrote.
      The bookmarks are one per topic of HELP (a "*B<number>,<name>" line
      of 4 characters or more with a comma), in help-file order, then
      "Index" when there is a topic. A topic's text is "<name> (<number>)",
      the name's blanks at its ends dropped and code page 437 read as
      Unicode, and it opens the page and row where the manual prints
      "<margin><name>  (<number in 4 columns>)"; "Index" opens the first
      index page at its top. Each index row (on the pages whose header
      holds the "INDEX ... HELP NBR" heading, the rows after the rule under
      it) is a link whose area lies on that row, to the page and row of
      the title of the topic with the row's name and help number; other
      pages have no link.

Rows are 12 points apart from the sheet's top margin of 36 points; a
position's top in the PDF is the sheet's height less that. The expected
places come from the help file and the manual's bytes, never from quillo's
PDF itself. The names of the help files checked here are plain (no
control codes, at most 40 characters, none repeated with its number).
"""

import json
import subprocess
import sys

MARGIN = 36
ROW = 12
MARGIN_COLUMNS = 5


def topics_of(help_file):
    topics = []
    for line in open(help_file, 'rb').read().split(b'\n'):
        line = line.rstrip(b'\r')
        if not line.startswith(b'*B') or len(line) < 4 or b',' not in line:
            continue
        number, name = line[2:].split(b',', 1)
        topics.append((name[:45].decode('cp437'), int(number)))
    return topics


def pages_of(manual):
    """The manual's pages, each a list of rows without the codes."""
    data = open(manual, 'rb').read()
    text = bytes(b for b in data if b >= 0x20 or b in (0x0A, 0x0C))
    pages = text.split(b'\x0c')
    if pages and pages[-1] == b'':
        pages.pop()
    return [[row.decode('cp437') for row in page.split(b'\n')] for page in pages]


def pdf_marks(pdf):
    """The outline entries (title, page, top) and each page's links
    (rect, page, top), and the pages' heights."""
    data = json.loads(subprocess.run(['qpdf', '--json=2', pdf], check=True,
                                     capture_output=True).stdout)
    objects = data['qpdf'][1]
    pages = data['pages']
    page_of = {page['object']: number for number, page in enumerate(pages, start=1)}
    outlines = [(o['title'], o['destpageposfrom1'], o['dest'][3]) for o in data['outlines']]
    links = []
    heights = []
    for page in pages:
        value = objects['obj:' + page['object']]['value']
        heights.append(value['/MediaBox'][3])
        found = []
        for annotation in value.get('/Annots', []):
            link = objects['obj:' + annotation]['value']
            dest = link['/Dest']
            found.append((link['/Rect'], page_of[dest[0]], dest[3]))
        links.append(found)
    return outlines, links, heights


def check_marks(help_file, manual, pdf):
    failures = []
    topics = topics_of(help_file)
    pages = pages_of(manual)
    outlines, links, heights = pdf_marks(pdf)

    def top(page, row):
        return heights[page - 1] - (MARGIN + ROW * row)

    # Each title's page and row, looked for in order.
    titles = {}
    expected = []
    page, row = 1, 0
    for name, number in topics:
        printed = ' ' * MARGIN_COLUMNS + f'{name}  ({number:4d})'
        while page <= len(pages) and printed not in pages[page - 1][row:]:
            page, row = page + 1, 0
        if page > len(pages):
            failures.append(f'the manual has no title {printed!r}')
            return failures
        row = pages[page - 1].index(printed, row)
        titles[(name.rstrip(), number)] = (page, top(page, row))
        expected.append((f'{name.strip()} ({number})'.lstrip(), page, top(page, row)))
        row += 1
    # An index page's header holds the heading and a rule under it (after a
    # title too long for the page header, the heading moves up a row).
    headings = {}
    for n, rows in enumerate(pages, start=1):
        for r, text in enumerate(rows[:4]):
            if text.strip().startswith('INDEX') and text.rstrip().endswith('HELP NBR'):
                headings[n] = r
    index_pages = sorted(headings)
    if topics:
        if not index_pages:
            failures.append('the manual has no index page')
            return failures
        expected.append(('Index', index_pages[0], heights[index_pages[0] - 1]))
    if outlines != expected:
        failures.append(f'bookmarks {outlines}\n  expected {expected}')

    for number, rows in enumerate(pages, start=1):
        want = []
        if number in index_pages:
            first = headings[number] + 2
            for r, text in enumerate(rows[first:], start=first):
                text = text[MARGIN_COLUMNS:]
                if not text.strip():
                    continue
                title = titles.get((text[:40].rstrip(), int(text[50:])))
                if title is None:
                    failures.append(f'page {number}: index row {text!r} names no title')
                    continue
                want.append((top(number, r), title))
        have = sorted(((rect[3], (page, dest)) for rect, page, dest in links[number - 1]),
                      reverse=True)
        if have != want:
            failures.append(f'page {number}: links {have}\n  expected {want}')
    return failures


def main():
    if len(sys.argv) != 5 or sys.argv[1] != 'marks':
        print(__doc__)
        return 2
    failures = check_marks(*sys.argv[2:])
    for failure in failures:
        print('FAIL: ' + failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
