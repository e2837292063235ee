#!/usr/bin/env python3
"""Checks of quillo-preview's PDF against the manual it was made from.

  preview_check.py text MANUAL PDF
      The text of each PDF page (pdftotext in fixed-pitch layout at the
      10-cpi pitch, trailing blanks dropped) is the manual's page with its
      control codes taken out, each TAB expanded to the next multiple of 8
      columns and code page 437 read as Unicode, behind the half-inch
      margin (5 columns). pdftotext sees no empty rows before
      the first text or after the last, and shows a gap of many empty rows
      as a few: on both sides those are left out, and a run of empty rows
      counts as one.

  preview_check.py functions MANUAL PDF
      The printer functions show where the manual switches them: on the rows
      that begin with the labels below, the second "Whole" is drawn with a
      function and the first one plain; on the row "Tab:<TAB>after tab" the
      word after the TAB starts at the tab stop, paper column 16.

  preview_check.py laserjet MANUAL PDF
      The same for the PDF of the same help file's manual for the
      LaserJet: the raised and lowered words at full size, half a line (of
      1/6 inch) above and below the plain one, the italic word upright,
      and the double-width, struck-out and letter-quality ones as plain.

  preview_check.py quality MANUAL DIR
      Letter quality is the darker face: on the row "Letter:" of the
      functions manual, the second "Whole" has at least a tenth more ink
      than the first in DIR/page-NNN.png, quillo-preview's pictures of the
      manual at 100 dots per inch. (The functions check asks the same of
      the PDF.)

  preview_check.py spacing MANUAL PDF PITCH
      Line spacing and pitch on the first page. Its rows "Six:", "Eight:"
      and "Next:" have two "Whole" each and a blank row after the first
      two; the "Eight:" row switches to 8 lines per inch between its words.
      All six words have the same height (the glyphs keep their size), the
      "Eight:" row 2 rows of 1/6 inch below the "Six:" row and the "Next:"
      row 2 rows of 1/8 inch below the "Eight:" row (the spacing changes
      from the line feed after the code). Above them, the row "Pitch: X
      ... X" is at PITCH characters per inch from its first X to its
      second. MANUAL is the manual with bare codes; PDF may be made from
      the same help file for a printer.

The expected values come from the manual's bytes and the page geometry
(10 characters and 6 lines per inch, a half-inch margin), never from the
preview itself.
"""

import struct
import subprocess
import sys
import zlib

DPI = 120
CELL_WIDTH = DPI // 10  # pixels per column at 10 cpi
ROW_HEIGHT = DPI // 6  # pixels per row at 6 lpi
ROW_HEIGHT_8 = DPI // 8  # at 8 lpi
MARGIN = DPI // 2
MARGIN_COLUMNS = 5
INK = 128  # a pixel darker than this has ink


def pages_of(manual):
    """The manual's pages, each a list of text rows without the codes, a
    TAB expanded to the columns of the tab stop."""
    data = open(manual, 'rb').read()
    text = bytes(b for b in data if b >= 0x20 or b in (0x09, 0x0A, 0x0C))
    pages = text.split(b'\x0c')
    if pages and pages[-1] == b'':
        pages.pop()
    return [[row.expandtabs(8) for row in page.decode('cp437').split('\n')] for page in pages]


def trimmed(rows):
    kept = []
    for row in rows:
        row = row.rstrip(' ')
        if row or (kept and kept[-1]):
            kept.append(row)
    while kept and kept[-1] == '':
        kept.pop()
    return kept


def pdf_text(pdf, page):
    out = subprocess.run(['pdftotext', '-layout', '-fixed', '7.2', '-f', str(page), '-l',
                          str(page), pdf, '-'], check=True, capture_output=True).stdout
    return out.decode('utf-8').replace('\x0c', '').split('\n')


def check_text(manual, pdf):
    failures = 0
    for number, page in enumerate(pages_of(manual), start=1):
        expected = trimmed([' ' * MARGIN_COLUMNS + row for row in page])
        actual = trimmed(pdf_text(pdf, number))
        if expected == actual:
            continue
        failures += 1
        for i in range(max(len(expected), len(actual))):
            want = expected[i] if i < len(expected) else '(no row)'
            got = actual[i] if i < len(actual) else '(no row)'
            if want != got:
                print(f'FAIL: page {number}, text row {i + 1}:\n  expected {want!r}\n'
                      f'  got      {got!r}')
                break
    return failures


class Picture:
    """A page of the PDF in grey, as pdftoppm draws it, or a PNG picture
    that quillo-preview wrote."""

    def __init__(self, pdf, page):
        if pdf.endswith('.png'):
            self.read_png(pdf)
            return
        data = subprocess.run(['pdftoppm', '-gray', '-r', str(DPI), '-f', str(page), '-l',
                               str(page), pdf], check=True, capture_output=True).stdout
        fields = []
        position = 0
        while len(fields) < 4:  # magic, width, height, maximum
            while data[position:position + 1].isspace():
                position += 1
            start = position
            while not data[position:position + 1].isspace():
                position += 1
            fields.append(data[start:position])
        assert fields[0] == b'P5', fields[0]
        self.width = int(fields[1])
        self.height = int(fields[2])
        self.pixels = data[position + 1:]

    def read_png(self, name):
        """The grey level of each pixel of a PNG of 8-bit grey, RGB or RGBA
        samples (the red one of each pixel: a black drawing on white is
        grey)."""
        data = open(name, 'rb').read()
        position, compressed = 8, b''
        while position < len(data):
            length, kind = struct.unpack('>I4s', data[position:position + 8])
            body = data[position + 8:position + 8 + length]
            position += 12 + length
            if kind == b'IHDR':
                self.width, self.height, depth, colour = struct.unpack('>IIBB', body[:10])
                assert depth == 8 and colour in (0, 2, 6), (depth, colour)
            elif kind == b'IDAT':
                compressed += body
        samples = {0: 1, 2: 3, 6: 4}[colour]
        stride = self.width * samples
        raw = zlib.decompress(compressed)
        pixels = bytearray()
        previous = bytearray(stride)
        for y in range(self.height):
            start = y * (stride + 1)
            kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            for x in range(stride):
                left = line[x - samples] if x >= samples else 0
                up = previous[x]
                corner = previous[x - samples] if x >= samples else 0
                if kind == 1:
                    line[x] = (line[x] + left) & 255
                elif kind == 2:
                    line[x] = (line[x] + up) & 255
                elif kind == 3:
                    line[x] = (line[x] + (left + up) // 2) & 255
                elif kind == 4:
                    guess = left + up - corner
                    near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                               (abs(guess - corner), 2, corner))[2]
                    line[x] = (line[x] + near) & 255
            pixels += line[0::samples]
            previous = line
        self.pixels = bytes(pixels)

    def dark(self, x, y):
        return self.pixels[y * self.width + x] < INK

    def ink(self, box):
        x0, y0, x1, y1 = box
        return sum(255 - self.pixels[y * self.width + x]
                   for y in range(y0, y1) for x in range(x0, x1))

    def ink_rows(self, box):
        x0, y0, x1, y1 = box
        return [y for y in range(y0, y1) if any(self.dark(x, y) for x in range(x0, x1))]

    def ink_columns(self, box):
        x0, y0, x1, y1 = box
        return [x for x in range(x0, x1) if any(self.dark(x, y) for y in range(y0, y1))]

    def full_rows(self, box):
        """Rows of pixels with ink across nine tenths of the box or more."""
        x0, y0, x1, y1 = box
        return [y for y in range(y0, y1)
                if sum(self.dark(x, y) for x in range(x0, x1)) >= 0.9 * (x1 - x0)]

    def region(self, box):
        x0, y0, x1, y1 = box
        return [self.pixels[y * self.width + x0:y * self.width + x1] for y in range(y0, y1)]


def word_box(row, column, length, cell_width=CELL_WIDTH):
    """The pixels of a word's cells (row and column from 0 in the page's
    text), with half a row above and below: the rows around a word looked
    at are blank."""
    x0 = MARGIN + column * CELL_WIDTH
    y0 = MARGIN + row * ROW_HEIGHT
    return (x0, y0 - ROW_HEIGHT // 2, x0 + length * cell_width, y0 + ROW_HEIGHT + ROW_HEIGHT // 2)


def skew(picture, box):
    """How far right the upper half of the ink in box lies from its lower
    half, in pixels: more for a slanted word than for an upright one."""
    x0, _, x1, _ = box
    rows = picture.ink_rows(box)
    middle = (min(rows) + max(rows) + 1) // 2

    def centre(y0, y1):
        weights = [(255 - picture.pixels[y * picture.width + x], x)
                   for y in range(y0, y1) for x in range(x0, x1)]
        return sum(w * x for w, x in weights) / sum(w for w, _ in weights)

    return centre(min(rows), middle) - centre(middle, max(rows) + 1)


def unlike(picture, plain, other):
    """Why the word in box other does not look like the one in box plain,
    or None: the same pixel rows of ink, as wide, as much ink (within 3 %)
    and as upright. The words may lie a fraction of a pixel apart."""
    plain_rows, other_rows = picture.ink_rows(plain), picture.ink_rows(other)
    if not other_rows or (min(plain_rows), max(plain_rows)) != (min(other_rows), max(other_rows)):
        return f'ink on pixel rows {other_rows[:1] + other_rows[-1:]}, not ' \
               f'{plain_rows[:1] + plain_rows[-1:]}'
    plain_columns, other_columns = picture.ink_columns(plain), picture.ink_columns(other)
    width = max(plain_columns) - min(plain_columns)
    if abs(max(other_columns) - min(other_columns) - width) > 1:
        return f'{max(other_columns) - min(other_columns)} pixels wide, not {width}'
    if abs(picture.ink(other) - picture.ink(plain)) > 0.03 * picture.ink(plain):
        return f'{picture.ink(other)} ink, not {picture.ink(plain)}'
    if abs(skew(picture, other) - skew(picture, plain)) > 0.4:
        return 'slanted'
    return None


def check_functions(manual, pdf, laserjet=False):
    failures = 0

    def fail(message):
        nonlocal failures
        failures += 1
        print('FAIL: ' + message)

    found = {}
    tab = None
    for number, page in enumerate(pages_of(manual), start=1):
        for row, text in enumerate(page):
            label = text.strip().split(' ')[0] if text.strip() else ''
            if label.endswith(':') and text.count('Whole') >= 2:
                first = text.index('Whole')
                found[label] = (number, row, first, text.index('Whole', first + 1))
            if label.startswith('Tab:') and 'after' in text:
                tab = (number, row, text.index('Tab:') + 4, text.index('after'))
    for label in ('Plain:', 'Bold:', 'Under:', 'Wide:', 'Raised:', 'Lowered:', 'Cross:',
                  'Slant:', 'Letter:'):
        if label not in found:
            fail(f'the manual has no row "{label} ... Whole ... Whole"')
    if tab is None or tab[3] != 16:
        fail('the manual has no row "Tab:<TAB>after tab" with "after" at column 16')
    if failures:
        return failures

    pictures = {}

    def boxes(label, second_width=CELL_WIDTH):
        number, row, first, second = found[label]
        if number not in pictures:
            pictures[number] = Picture(pdf, number)
        return (pictures[number], word_box(row, first, 5),
                word_box(row, second, 5, second_width))

    picture, plain, bold = boxes('Bold:')
    if not picture.ink(bold) > 1.15 * picture.ink(plain):
        fail(f'the bold word has {picture.ink(bold)} ink, the plain one {picture.ink(plain)}')

    picture, plain, other = boxes('Plain:')
    if laserjet:
        # Its Courier's glyphs may fall a fraction of a pixel apart.
        why = unlike(picture, plain, other)
        if why:
            fail(f'two plain words differ: {why}')
    elif picture.region(plain) != picture.region(other):
        fail('two plain words differ')

    # "Whole" has no descender: its lowest ink is the baseline.
    picture, plain, under = boxes('Under:')
    baseline = max(picture.ink_rows(plain))
    x0, _, x1, y1 = under
    below = (x0, baseline + 2, x1 + CELL_WIDTH * 5, y1 - ROW_HEIGHT // 2)
    if not picture.full_rows(below):
        fail('no line under the underlined words and the blank between them')
    if picture.ink_rows((plain[0], baseline + 2, plain[2], plain[3] - ROW_HEIGHT // 2)):
        fail('ink below the plain word')

    # The LaserJet has no double width, strikeout or letter quality; its
    # superscript and subscript are half-line moves at full size, and it
    # prints italic upright.
    if laserjet:
        for label, what in (('Wide:', 'double-width'), ('Cross:', 'struck-out'),
                            ('Slant:', 'italic'), ('Letter:', 'letter-quality')):
            picture, plain, other = boxes(label)
            why = unlike(picture, plain, other)
            if why:
                fail(f'the {what} word does not look like the plain one: {why}')
        for label, what, shift in (('Raised:', 'superscript', -ROW_HEIGHT // 2),
                                   ('Lowered:', 'subscript', ROW_HEIGHT // 2)):
            picture, plain, other = boxes(label)
            rows, expected = picture.ink_rows(other), [y + shift for y in picture.ink_rows(plain)]
            if (not rows or abs(min(rows) - min(expected)) > 1 or
                    abs(max(rows) - max(expected)) > 1):
                fail(f'the {what} word has ink on pixel rows {rows[:1] + rows[-1:]}, not '
                     f'half a line from the plain word: {expected[:1] + expected[-1:]}')
    else:
        dot_matrix_functions(boxes, fail)

    # The TAB leaves the columns up to its stop blank, and the next word
    # starts in the stop's cell.
    number, row, after_tab, stop = tab
    picture = pictures.get(number) or Picture(pdf, number)
    pictures[number] = picture
    x0, y0, _, y1 = word_box(row, after_tab, 1)
    columns = picture.ink_columns((x0, y0, picture.width, y1))
    stop_x = MARGIN + stop * CELL_WIDTH
    if not columns or not stop_x <= min(columns) < stop_x + CELL_WIDTH:
        start = (min(columns) - MARGIN) / CELL_WIDTH if columns else None
        fail(f'the word after the TAB starts at column {start}, not in column {stop}')
    return failures


def dot_matrix_functions(boxes, fail):
    """The functions as the dot-matrix printers print them."""
    picture, plain, wide = boxes('Wide:', 2 * CELL_WIDTH)
    plain_columns = picture.ink_columns(plain)
    wide_columns = picture.ink_columns(wide)
    ratio = (max(wide_columns) - min(wide_columns)) / (max(plain_columns) - min(plain_columns))
    if not 1.8 < ratio < 2.2:
        fail(f'the double-width word is {ratio:.2f} times as wide as the plain one')

    picture, plain, raised = boxes('Raised:')
    if not (min(picture.ink_rows(raised)) < min(picture.ink_rows(plain))
            and max(picture.ink_rows(raised)) < max(picture.ink_rows(plain))):
        fail('the superscript does not sit higher than the plain word')

    picture, plain, lowered = boxes('Lowered:')
    if not max(picture.ink_rows(lowered)) > max(picture.ink_rows(plain)):
        fail('the subscript does not reach lower than the plain word')

    picture, plain, crossed = boxes('Cross:')
    top, bottom = min(picture.ink_rows(plain)), max(picture.ink_rows(plain))
    middle = (crossed[0], top + 2, crossed[2], bottom - 1)
    if not picture.full_rows(middle):
        fail('no line through the struck-out word')
    if picture.full_rows((plain[0], top + 2, plain[2], bottom - 1)):
        fail('a line through the plain word')

    picture, plain, other = boxes('Slant:')
    if picture.region(plain) == picture.region(other):
        fail('the italic word looks like the plain one')

    picture, plain, other = boxes('Letter:')
    why = paler(picture, plain, other)
    if why:
        fail(why)


def paler(picture, draft, quality):
    """Why the letter-quality word in box quality is not the darker one,
    or None: it must have a tenth more ink than the draft word at least."""
    if picture.ink(quality) >= 1.1 * picture.ink(draft):
        return None
    return f'the letter-quality word has {picture.ink(quality)} ink, the draft one ' \
           f'{picture.ink(draft)}: not a tenth more'


def check_quality(manual, directory):
    for number, page in enumerate(pages_of(manual), start=1):
        for row, text in enumerate(page):
            if text.strip().startswith('Letter:') and text.count('Whole') == 2:
                first = text.index('Whole')
                second = text.index('Whole', first + 1)
                picture = Picture(f'{directory}/page-{number:03d}.png', number)
                # The words' cells at 100 dots per inch, with half a row
                # above and below.
                x = [round(50 + column * 10) for column in (first, first + 5, second, second + 5)]
                y0, y1 = round(50 + (row - 0.5) * 100 / 6), round(50 + (row + 1.5) * 100 / 6)
                why = paler(picture, (x[0], y0, x[1], y1), (x[2], y0, x[3], y1))
                if why:
                    print('FAIL: ' + why)
                return 1 if why else 0
    print('FAIL: the manual has no row "Letter: ... Whole ... Whole"')
    return 1


def check_spacing(manual, pdf, pitch):
    failures = 0

    def fail(message):
        nonlocal failures
        failures += 1
        print('FAIL: ' + message)

    rows = {}
    xs = None
    for row, text in enumerate(pages_of(manual)[0]):
        label = text.strip().split(' ')[0] if text.strip() else ''
        if text.count('Whole') >= 2:
            first = text.index('Whole')
            rows[label] = (row, first, text.index('Whole', first + 1))
        if label == 'Pitch:' and text.count('X') == 2:
            xs = (row, text.index('X'), text.rindex('X') - text.index('X'))
    for label in ('Six:', 'Eight:', 'Next:'):
        if label not in rows:
            fail(f'the manual has no row "{label} ... Whole ... Whole"')
    if xs is None or rows['Six:'][0] < xs[0]:
        fail('the manual has no row "Pitch: X ... X" above the "Six:" row')
    if failures:
        return failures
    eight = rows['Eight:'][0]

    def top(row):
        if row <= eight:
            return MARGIN + row * ROW_HEIGHT
        return MARGIN + eight * ROW_HEIGHT + (row - eight) * ROW_HEIGHT_8

    picture = Picture(pdf, 1)
    # Each word's ink from its row's top, in a box one 6-lpi row high:
    # "Whole" has no descender, and the rows around are blank.
    words = []
    for label in ('Six:', 'Eight:', 'Next:'):
        row, first, second = rows[label]
        for which, column in (('first', first), ('second', second)):
            x0 = MARGIN + column * CELL_WIDTH
            ink = picture.ink_rows((x0, top(row), x0 + 5 * CELL_WIDTH, top(row) + ROW_HEIGHT))
            words.append((f'the {which} word of the "{label}" row',
                          (min(ink) - top(row), max(ink) - top(row)) if ink else None))
    reference = words[0][1]
    if reference is None:
        fail('no ink where the first word of the "Six:" row should be')
        return failures
    for name, ink in words[1:]:
        if ink is None or abs(ink[0] - reference[0]) > 1 or abs(ink[1] - reference[1]) > 1:
            fail(f'{name} has ink on pixel rows {ink} of its row, the first word of the "Six:" '
                 f'row on {reference}')

    # The two X's of the pitch row, as far apart as the pitch gives.
    row, column, apart = xs
    start = MARGIN + column * CELL_WIDTH
    width = DPI / pitch
    y0, y1 = top(row), top(row) + ROW_HEIGHT
    centres = []
    for x0, x1 in ((start - 2, start + round(apart * width / 2)),
                   (start + round(apart * width / 2), start + round((apart + 3) * width))):
        ink = picture.ink_columns((x0, y0, x1, y1))
        centres.append((min(ink) + max(ink)) / 2 if ink else None)
    expected = apart * width
    if None in centres or abs(centres[1] - centres[0] - expected) > 1.5:
        got = centres[1] - centres[0] if None not in centres else None
        fail(f'the X\'s of the pitch row are {got} pixels apart, not {expected:.1f} '
             f'({apart} characters at {pitch} per inch)')
    return failures


def check_laserjet(manual, pdf):
    return check_functions(manual, pdf, laserjet=True)


def main():
    checks = {'text': (check_text, 2), 'functions': (check_functions, 2),
              'laserjet': (check_laserjet, 2), 'quality': (check_quality, 2),
              'spacing': (check_spacing, 3)}
    if len(sys.argv) < 2 or sys.argv[1] not in checks or \
            len(sys.argv) != 2 + checks[sys.argv[1]][1]:
        print(__doc__)
        return 2
    check, _ = checks[sys.argv[1]]
    arguments = sys.argv[2:]
    if sys.argv[1] == 'spacing':
        arguments[2] = float(arguments[2])
    return 1 if check(*arguments) else 0


if __name__ == '__main__':
    sys.exit(main())
