#!/usr/bin/env python3
"""Writes the golden cases' input.hlp, args and expected files.

This is not a model of quillo. Every page break, every body row and every
index position below was worked out by hand (see each case's notes.md); this
script only turns those hand-made row lists into bytes, so that long runs of
blanks, CR LF pairs and box characters are written without typing mistakes.

Run it from anywhere:  python3 tests/golden/assemble_fixtures.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))

CRLF = b"\r\n"
FF = b"\x0c"
MARGIN = b" " * 5
RULE_CD = b"\xcd" * 58                      # topic separator
RULE_C4 = b"\xc4" * 38 + b"  " + b"\xc4" * 4 + b"  " + b"\xc4" * 8
INDEX_HEAD = b"INDEX" + b" " * 35 + b"PAGE  HELP NBR"
DATE = b"March  5th, 1992"
TIME = b"14:07:09"

# Bytes written for the three codes at open, and for the codes of the page
# frame.  Plain files get the bare codes.  Files named *.PRN get the
# sequences of the shipped Epson definition.
PLAIN_OPEN = b"\x12\x01\x1c"
EPSON_OPEN = b"\x1b\x40\x1b\x74\x31" + b"\x1b\x32" + b"\x12\x1b\x50"
EPSON = {
    "bold_on": b"\x1b\x45\x1b\x47", "bold_off": b"\x1b\x46\x1b\x48",
    "cpi10_on": b"\x12\x1b\x50", "cpi10_off": b"",
    "ul_on": b"\x1b\x2d\x31", "ul_off": b"\x1b\x2d\x30",
    "strike_on": b"", "strike_off": b"",
}
PLAIN = {
    "bold_on": b"\x02", "bold_off": b"\x02",
    "cpi10_on": b"\x1c", "cpi10_off": b"\x1c",
    "ul_on": b"\x15", "ul_off": b"\x15",
    "strike_on": b"\x18", "strike_off": b"\x18",
}


def L(text):
    """A left-justified body row: the margin and a text that fits (<= 65)."""
    assert len(text) <= 65, (len(text), text)
    return MARGIN + text


BLANK = MARGIN          # a blank body line: the margin and nothing else
EMPTY = b""             # an empty line (current line, padding, left-behind)


def f4(n):
    """Number field of width 4: %d right-aligned in 4; a longer number in full."""
    return b"%4d" % n


def title_row(name, helpnum):
    return L(name + b"  (" + f4(helpnum) + b")")


def index_row(name, page, helpnum):
    # name, blanks to column 40 (only when shorter), page field, blanks to
    # column 50 (only when shorter), help field.
    text = name
    if len(text) < 40:
        text += b" " * (40 - len(text))
    text += f4(page)
    if len(text) < 50:
        text += b" " * (50 - len(text))
    text += f4(helpnum)
    return L(text)


def centred(title):
    d = 70 - len(title)
    return b" " * (d - d // 2) + title


def header_normal(title, first_02, first_1c, second_02):
    """Rows 1-4; the empty fifth header line supplies the CR LF of row 4."""
    row3 = centred(title) if title else b""
    return (MARGIN + first_02 + first_1c + DATE + b" " * 35 + TIME + CRLF
            + b" " * 6 + CRLF
            + row3 + CRLF
            + MARGIN + second_02 + b" " + CRLF)


def header_long_title(second_02):
    """Header line 4, the empty current line and two padding lines; the
    last padding line has no line end, so body row 1 shares page row 4."""
    return MARGIN + second_02 + b" " + CRLF + CRLF + CRLF


def body(rows):
    assert len(rows) >= 54, len(rows)   # callers pad explicitly
    return b"".join(r + CRLF for r in rows)


def pad(rows, total=54):
    assert len(rows) <= total, len(rows)
    return list(rows) + [EMPTY] * (total - len(rows))


def footer(page, cpi10):
    # The template "Page: ~####~": its own blank, then the field written as
    # a blank, the number in 4 columns and a blank.
    return b" " * 29 + cpi10 + b"Page: " + b" " + (b"%4d" % page) + b" " + CRLF + FF


def index_header_normal(cpi10):
    return (MARGIN + cpi10 + b" " + CRLF
            + b" " * 6 + CRLF
            + L(INDEX_HEAD) + CRLF
            + L(RULE_C4) + CRLF)


def index_header_long_title():
    # The first index header line went onto the padded header and was
    # cleared with it by the second; the last line has no line end.
    return b" " * 6 + CRLF + L(INDEX_HEAD) + CRLF + L(RULE_C4) + CRLF


INDEX_FOOTER = CRLF + FF      # two padded empty footer lines


def include(lines):
    return b"".join(l + CRLF for l in lines)


def identifier(name):
    """Every byte that is not an ASCII letter, digit or underscore is _."""
    keep = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"
    return bytes(c if c in keep else ord("_") for c in name)


def define(name, helpnum):
    return b"#define H_" + identifier(name) + b" " + f4(helpnum)


def ruler(n, fill):
    """A line of n characters that shows its own columns: a digit at every
    tenth column (the tens digit), + at every fifth, fill elsewhere."""
    out = bytearray()
    for i in range(1, n + 1):
        if i % 10 == 0:
            out += str((i // 10) % 10).encode()
        elif i % 5 == 0:
            out += b"+"
        else:
            out += fill
    return bytes(out)


# Standard error: each warning a line of its own. Every run names its help
# file input.hlp. The texts are those of the manual page's WARNINGS section;
# which warnings a case gives, in which order and with which numbers is
# worked out by hand in its notes.md.
def warning(line, text):
    """A warning about a line of the help file."""
    return b"input.hlp:%d: warning: " % line + text + b"\n"


def run_warning(text):
    """A warning that concerns no line."""
    return b"quillo: warning: " + text + b"\n"


def text_cut(n):
    return (b"text is cut at the line width: %d " % n + (b"byte" if n == 1 else b"bytes")
            + b" (control codes included) not printed")


def after_nul(n):
    return (b"a NUL byte ends the line's text: the %d " % n + (b"byte" if n == 1 else b"bytes")
            + b" after it are not read")


def between_topics(n):
    return b"text between topics is left out of the manual (%d " % n + (
        b"line)" if n == 1 else b"lines)")


def marker_inside(marker, what, piece_chars=0):
    lost = (b"the line is not printed" if piece_chars == 0 else
            b"the %d characters of the line read with it are not printed" % piece_chars)
    return b'"*' + marker + b'" inside the line ' + what + b": " + lost


def control_byte(code, name):
    return (b"control byte 0x%02X (" % code + name
            + b") has no printer function: it goes to the printer as it is")


def identifier_changed(name, identifier):
    return b'topic name "' + name + b'" is not an identifier: the include file has H_' + identifier


LINE_SPLIT = (b"line is longer than 131 characters: it is split, and each piece of 132 "
              b"is handled as a line of its own")
TOPIC_OPEN = b'topic is still open at the end of the file (no "*E"): it gets no closing rule'
CONTROL_TAB = control_byte(0x09, b"TAB")


def write_case(name, hlp, args, expected_h, expected_manual, stderr=(), status=0):
    """stderr: the lines of standard error, in order; status: the exit status."""
    d = os.path.join(HERE, name)
    os.makedirs(d, exist_ok=True)
    for fname, data in (("input.hlp", hlp), ("args", args.encode() + b"\n"),
                        ("expected.h", expected_h),
                        ("expected.manual", expected_manual),
                        ("expected.stderr", b"".join(stderr)),
                        ("expected.status", b"%d\n" % status)):
        with open(os.path.join(d, fname), "wb") as f:
            f.write(data)


# ---------------------------------------------------------------------------
# preamble_markers
def case_preamble_markers():
    hlp = (b"Quillo Demo Help\n"
           b"\n"
           b"Read the topics below.\n"
           b"*B12,Main Menu\n"
           b"The ^Main^ menu opens here.\n"
           b"Press ^ to go back.\n"
           b"A *b and a *p are plain text.\n"
           b"*P\n"
           b"After the page mark.\n"
           b"That ends it. *E\n"
           b"This text between topics is dropped.\n"
           b"*P\n"
           b"*B3,Trail  \n"
           b"Trailing blanks in the name.\n"
           b"See *B31,Hot ^Keys^\n"
           b"Text of the hot keys topic.\n"
           b"*E\n"
           b"dropped again\n"
           b"*E\n"
           b"*B77,Trailer")
    title = b"MY PROGRAM DOC "
    hdr = header_normal(title, b"\x02", b"\x1c", b"\x02")
    page1 = pad([L(b"Quillo Demo Help"), BLANK, L(b"Read the topics below.")])
    page2 = pad([
        title_row(b"Main Menu", 12), BLANK,
        L(b"The  Main  menu opens here."),
        L(b"Press   to go back."),
        L(b"A *b and a *p are plain text."),
        BLANK, BLANK, BLANK,                         # *P with room
        L(b"After the page mark."),
        BLANK, BLANK, L(RULE_CD), BLANK, BLANK,      # mid-line *E
        title_row(b"Trail  ", 3), BLANK,
        L(b"Trailing blanks in the name."),
        title_row(b"Hot ^Keys^", 0), BLANK,
        L(b"Text of the hot keys topic."),
        BLANK, BLANK, L(RULE_CD), BLANK, BLANK,      # *E
        BLANK, BLANK, L(RULE_CD), BLANK, BLANK,      # *E between topics
        title_row(b"Trailer", 77), BLANK,
    ])
    index = pad([
        index_row(b"Hot ^Keys^", 2, 0),
        index_row(b"Main Menu", 2, 12),
        index_row(b"Trail  ", 2, 3),
        index_row(b"Trailer", 2, 77),
    ])
    manual = (PLAIN_OPEN
              + hdr + body(page1) + footer(1, b"\x1c")
              + hdr + body(page2) + footer(2, b"\x1c")
              + index_header_normal(b"\x1c") + body(index) + INDEX_FOOTER)
    inc = include([define(b"Main Menu", 12), define(b"Trail  ", 3),
                   define(b"Hot ^Keys^", 0), define(b"Trailer", 77)])
    stderr = [
        warning(10, marker_inside(b"E", b"ends the topic")),
        warning(11, between_topics(1)),
        warning(15, marker_inside(b"B", b"begins a topic")),
        warning(15, b'help number "e *B31" is not a number: the topic gets 0'),
        warning(15, identifier_changed(b"Hot ^Keys^", b"Hot__Keys_")),
        warning(18, between_topics(1)),
        warning(20, TOPIC_OPEN),
    ]
    write_case("preamble_markers", hlp, "out.h out.doc E MY PROGRAM DOC", inc, manual, stderr)


# ---------------------------------------------------------------------------
# long_lines
def case_long_lines():
    a = ruler(140, b".")
    b = ruler(68, b"-")
    c = ruler(69, b"=")
    d = ruler(132, b"_")
    hlp = (b"*B1,Long Lines\n" + a + b"\n" + b + b"\n" + c + b"\n" + d + b"\n"
           b"short line\n"
           b"*E")
    title = b"Long Lines "
    hdr = header_normal(title, b"\x02", b"\x1c", b"\x02")
    page1 = pad([
        title_row(b"Long Lines", 1), BLANK,
        EMPTY, L(a[:65]),            # first 132 characters of the 140
        L(a[132:140]),               # the last 8 and the line feed
        L(b[:65]),                   # 69 bytes: one line, shown cut to 65
        EMPTY, L(c[:65]),            # 70 bytes: a line of its own
        EMPTY, L(d[:65]),            # exactly 132 characters ...
        BLANK,                       # ... then a line of only the line feed
        L(b"short line"),
        BLANK, BLANK, L(RULE_CD), BLANK, BLANK,      # final *E, no newline
    ])
    index = pad([index_row(b"Long Lines", 1, 1)])
    manual = (PLAIN_OPEN
              + hdr + body(page1) + footer(1, b"\x1c")
              + index_header_normal(b"\x1c") + body(index) + INDEX_FOOTER)
    inc = include([define(b"Long Lines", 1)])
    stderr = [
        warning(2, LINE_SPLIT), warning(2, text_cut(67)),   # 140 characters, 65 + 8 printed
        warning(3, text_cut(3)),                            # 68 characters, 65 printed
        warning(4, text_cut(4)),                            # 69 characters, 65 printed
        warning(5, LINE_SPLIT), warning(5, text_cut(67)),   # 132 characters, 65 printed
    ]
    write_case("long_lines", hlp, "long.h long.doc E Long Lines", inc, manual, stderr)


# ---------------------------------------------------------------------------
# crlf_ctrlz
def case_crlf_ctrlz():
    r = ruler(131, b".")
    hlp = (b"*B\t 8,Tabbed Start\r\n"
           b"Line with CR LF.\r\n"
           b"A lone\rCR stays.\r\n"
           + r + b"\r\n"
           b"after the long line\r\n"
           b"*B5,\r\n"
           b"Last words\x1aignored *E text\r\n"
           b"*B9,Never Seen\r\n")
    hdr = header_normal(b"", b"\x02", b"\x1c", b"\x02")
    page1 = pad([
        title_row(b"Tabbed Start", 8), BLANK,
        L(b"Line with CR LF."),
        L(b"A loneCR stays."),
        EMPTY, L(r[:65]),            # 131 characters and the line feed: 132
        L(b"after the long line"),
        L(b"  (   5)"),              # the name is empty
        BLANK,
        L(b"Last words"),
    ])
    index = pad([
        index_row(b"", 1, 5),                        # the empty name
        index_row(b"Tabbed Start", 1, 8),
    ])
    manual = (PLAIN_OPEN
              + hdr + body(page1) + footer(1, b"\x1c")
              + index_header_normal(b"\x1c") + body(index) + INDEX_FOOTER)
    inc = include([define(b"Tabbed Start", 8), define(b"", 5)])
    stderr = [
        warning(4, text_cut(66)),                           # 131 characters, 65 printed
        warning(6, b"topic has no name: its identifier is the bare H_"),
        warning(7, b"Ctrl-Z (0x1A) ends the help file here: the rest of the file is not read"),
        warning(6, TOPIC_OPEN),
    ]
    write_case("crlf_ctrlz", hlp, "crlf.h crlf.doc X", inc, manual, stderr)


# ---------------------------------------------------------------------------
# dup_names
def case_dup_names():
    one = [b"one %02d" % i for i in range(1, 42)]     # 41 lines
    two = [b"two %02d" % i for i in range(1, 41)]     # 40 lines
    hlp = (b"*B10,Menu\n" + b"".join(x + b"\n" for x in one)
           + b"*E\n"
           b"between topics, dropped\n"
           b"*B20,Menu\n" + b"".join(x + b"\n" for x in two)
           + b"*E\n"
           b"*B30,Exit\n"
           b"exit text\n"
           b"*E\n")
    title = b"DUPLICATES "
    hdr = header_normal(title, b"\x02", b"\x1c", b"\x02")
    page1 = pad([title_row(b"Menu", 10), BLANK] + [L(x) for x in one])
    page2 = pad([title_row(b"Menu", 20), BLANK] + [L(x) for x in two]
                + [BLANK, BLANK, L(RULE_CD), BLANK, BLANK,
                   title_row(b"Exit", 30), BLANK, L(b"exit text")])
    index = pad([
        index_row(b"Exit", 2, 30),
        index_row(b"Menu", 2, 20),
        index_row(b"Menu", 1, 10),
    ])
    manual = (PLAIN_OPEN
              + hdr + body(page1) + footer(1, b"\x1c")
              + hdr + body(page2) + footer(2, b"\x1c")
              + index_header_normal(b"\x1c") + body(index) + INDEX_FOOTER)
    inc = include([define(b"Menu", 10), define(b"Menu", 20), define(b"Exit", 30)])
    stderr = [
        warning(44, between_topics(1)),
        warning(45, b"identifier H_Menu is already defined by the topic on line 1: "
                    b"the include file defines it twice"),
    ]
    write_case("dup_names", hlp, "dup.h dup.doc E DUPLICATES", inc, manual, stderr)


# ---------------------------------------------------------------------------
# page_marks
def case_page_marks():
    a = [b"a%02d" % i for i in range(1, 41)]       # 40
    b = [b"b%02d" % i for i in range(1, 52)]       # 51: b01-b08 page 1, b09-b51 page 2
    hlp = (b"*B100,Page Marks\n" + b"".join(x + b"\n" for x in a)
           + b"*P\n" + b"".join(x + b"\n" for x in b)
           + b"*P\n"
           b"d01\n"
           b"*E\n")
    title = b"PAGE MARKS "
    hdr = header_normal(title, b"\x02", b"\x1c", b"\x02")
    page1 = [title_row(b"Page Marks", 100), BLANK] + [L(x) for x in a] \
        + [BLANK, BLANK, BLANK] + [L(x) for x in b[:8]]
    assert len(page1) == 53
    page1 = pad(page1)
    page2 = [L(x) for x in b[8:]]
    assert len(page2) == 43
    page2 = pad(page2)
    page3 = pad([L(b"d01"), BLANK, BLANK, L(RULE_CD), BLANK, BLANK])
    index = pad([index_row(b"Page Marks", 1, 100)])
    manual = (PLAIN_OPEN
              + hdr + body(page1) + footer(1, b"\x1c")
              + hdr + body(page2) + footer(2, b"\x1c")
              + hdr + body(page3) + footer(3, b"\x1c")
              + index_header_normal(b"\x1c") + body(index) + INDEX_FOOTER)
    inc = include([define(b"Page Marks", 100)])
    write_case("page_marks", hlp, "pm.h pm.doc E PAGE MARKS", inc, manual)


# ---------------------------------------------------------------------------
# index_pages (manual INDEX.PRN, Epson sequences)
NAME42 = b"A Name Of Forty Two Characters For The Tab"
NAME50 = b"Fifty Characters Long Name Cut To Forty-Five Bytes"


def index_topics():
    """The topics in file order: (the *B line, name, help number)."""
    special = [
        (b"*B1,Zebra", b"Zebra", 1),
        (b"*B2,apple", b"apple", 2),
        (b"*B12345,Wide Number", b"Wide Number", 12345),
        (b"*B-1234,Negative", b"Negative", -1234),
        (b"*B70000,Wrapped", b"Wrapped", 4464),            # 70000 - 65536
        (b"*B99999,Negative Wrap", b"Negative Wrap", -31073),  # 99999 - 131072
        (b"*B0000000012,Nine Digits", b"Nine Digits", 1),  # 9 characters read
        (b"*B,Intro", b"Intro", 0),
        (b"*B42,\x81ber Topic", b"\x81ber Topic", 42),
        (b"*B43," + NAME42, NAME42, 43),
        (b"*B44," + NAME50, NAME50[:45], 44),
    ]
    items = []
    for k in range(12, 61):                  # topics 12 to 60
        nn = (k * 17) % 49
        items.append((b"*B%d,Item %02d" % (200 + k, nn), b"Item %02d" % nn, 200 + k))
    return special + items


def case_index_pages():
    topics = index_topics()
    assert len(topics) == 60
    assert len({t[1] for t in topics}) == 60           # distinct names
    assert len(NAME42) == 42 and len(NAME50) == 50
    lines = []
    for i, (line, _, _) in enumerate(topics):
        lines.append(line)
        if i == 9:
            lines.append(b"*B7")                       # no comma: no topic
    hlp = b"".join(l + b"\n" for l in lines)

    # Pages worked out by hand: topics 1-27 on page 1 (27's title is the
    # page's 53rd line, its blank line opens page 2), 28-53 on page 2, and
    # topic 54 keeps page 2 although its title opens page 3; 55-60 page 3.
    def page_of(k):
        return 1 if k <= 27 else (2 if k <= 54 else 3)

    rows = [title_row(name, h) for (_, name, h) in topics]
    p1 = []
    for r in rows[:26]:
        p1 += [r, BLANK]
    p1 += [rows[26]]
    assert len(p1) == 53
    p2 = [BLANK]
    for r in rows[27:53]:
        p2 += [r, BLANK]
    assert len(p2) == 53
    p3 = []
    for r in rows[53:]:
        p3 += [r, BLANK]
    assert len(p3) == 14

    entries = [(name, page_of(k + 1), h) for k, (_, name, h) in enumerate(topics)]
    entries.sort(key=lambda e: e[0])                   # names are distinct
    irows = [index_row(*e) for e in entries]

    title = b"INDEX PAGES "
    e = EPSON
    # Each text page: header line 1 switches bold on and sends 10 cpi's
    # off-sequence; header line 4 switches bold off; the footer sends 10
    # cpi's on-sequence.  The index pages toggle 10 cpi once each.
    hdr = header_normal(title, e["bold_on"], e["cpi10_off"], e["bold_off"])
    manual = (EPSON_OPEN
              + hdr + body(pad(p1)) + footer(1, e["cpi10_on"])
              + hdr + body(pad(p2)) + footer(2, e["cpi10_on"])
              + hdr + body(pad(p3)) + footer(3, e["cpi10_on"])
              + index_header_normal(e["cpi10_off"]) + body(pad(irows[:53])) + INDEX_FOOTER
              + index_header_normal(e["cpi10_on"]) + body(pad(irows[53:])) + INDEX_FOOTER)
    inc = include([define(name, h) for (_, name, h) in topics])
    cut_name = NAME50[:45]
    stderr = [
        warning(5, b"help number 70000 does not fit in 16 bits: it is written as 4464"),
        warning(6, b"help number 99999 does not fit in 16 bits: it is written as -31073"),
        warning(7, b'help number "0000000012" is longer than 9 characters: '
                   b'only "000000001" is read'),
        warning(7, b"help number 1 is already given to the topic on line 1: "
                   b"both topics open the same help"),
        warning(8, b'help number "" is not a number: the topic gets 0'),
        warning(9, identifier_changed(b"\x81ber Topic", b"_ber_Topic")),
        warning(11, b'"*B" line names no topic (it has no comma): the line is not printed, '
                    b"and no title, index entry or identifier is made"),
        warning(12, b'topic name is longer than 45 characters: it is cut to "' + cut_name + b'"'),
        warning(12, identifier_changed(cut_name,
                                       b"Fifty_Characters_Long_Name_Cut_To_Forty_Five_")),
        warning(61, TOPIC_OPEN),
    ]
    write_case("index_pages", hlp, "index.h INDEX.PRN E INDEX PAGES", inc, manual, stderr)


# ---------------------------------------------------------------------------
# codes_prn and codes_doc: one help file, printer sequences and bare codes
CUT_TEXT = ruler(61, b"-")      # 61 characters after the 6 bytes "\x02BOLD\x02"


def codes_hlp():
    fill = [b"f%02d" % i for i in range(1, 41)]
    return (b"*B1,Codes\n"
            b"Plain line.\n"
            b"Bold \x02word\x02 and \x15underlined\x15 text.\n"
            b"Strike \x18out\x18 and tab\there.\n"
            b"\x02BOLD\x02" + CUT_TEXT + b"\n"
            b"Unpaired bold \x02starts here.\n"
            + b"".join(x + b"\n" for x in fill)
            + b"*E\n"
            b"*B2,Second\n"
            b"Second page text.\n"
            b"*E\n"), fill


def case_codes(name, manual_name, k, open_bytes):
    hlp, fill = codes_hlp()
    title = b"CODES TEST "
    # Page 1: bold on and off in header lines 1 and 4, then the body leaves
    # bold switched on (one unpaired code); page 2's header therefore sends
    # bold off in line 1 and bold on in line 4.
    hdr1 = header_normal(title, k["bold_on"], k["cpi10_off"], k["bold_off"])
    hdr2 = header_normal(title, k["bold_off"], k["cpi10_off"], k["bold_on"])
    page1 = pad([
        title_row(b"Codes", 1), BLANK,
        L(b"Plain line."),
        MARGIN + b"Bold " + k["bold_on"] + b"word" + k["bold_off"] + b" and "
        + k["ul_on"] + b"underlined" + k["ul_off"] + b" text.",
        MARGIN + b"Strike " + k["strike_on"] + b"out" + k["strike_off"]
        + b" and tab\there.",
        # 67 bytes and the line feed: 65 bytes are kept, the two codes
        # included, so the last two characters fall off.
        MARGIN + k["bold_on"] + b"BOLD" + k["bold_off"] + CUT_TEXT[:59],
        MARGIN + b"Unpaired bold " + k["bold_on"] + b"starts here.",
    ] + [L(x) for x in fill])
    page2 = pad([title_row(b"Second", 2), BLANK, L(b"Second page text."),
                 BLANK, BLANK, L(RULE_CD), BLANK, BLANK])
    index = pad([index_row(b"Codes", 1, 1), index_row(b"Second", 2, 2)])
    manual = (open_bytes
              + hdr1 + body(page1) + footer(1, k["cpi10_on"])
              + hdr2 + body(page2) + footer(2, k["cpi10_on"])
              + index_header_normal(k["cpi10_off"]) + body(index) + INDEX_FOOTER)
    inc = include([define(b"Codes", 1), define(b"Second", 2)])
    # The warnings are the same for both manuals: the control map does not
    # depend on the output.
    stderr = [
        warning(4, CONTROL_TAB),
        warning(5, text_cut(2)),                            # 67 bytes, 65 printed
        warning(47, b"bold (0x02) is still on at the end of the topic: "
                    b"it stays on for what follows"),
    ]
    write_case(name, hlp, "codes.h %s E CODES TEST" % manual_name, inc, manual, stderr)


# ---------------------------------------------------------------------------
# long_title
LONG_TITLE_WORDS = ["REFERENCE", "MANUAL", "FOR", "THE", "QUILLO", "DEMONSTRATION",
                    "PROGRAM", "SEVENTY", "COLUMNS"]


def case_long_title():
    title = (" ".join(LONG_TITLE_WORDS) + " ").encode()
    assert len(title) == 70, len(title)
    t = [b"t%02d" % i for i in range(1, 56)]       # 55 lines
    hlp = b"*B4,Long Title\n" + b"".join(x + b"\n" for x in t) + b"*E\n"
    hdr = header_long_title(b"\x02")
    page1 = [title_row(b"Long Title", 4), BLANK] + [L(x) for x in t[:51]]
    assert len(page1) == 53
    page2 = [L(x) for x in t[51:]] + [BLANK, BLANK, L(RULE_CD), BLANK, BLANK]
    index = pad([index_row(b"Long Title", 1, 4)])
    manual = (PLAIN_OPEN
              + hdr + body(pad(page1)) + footer(1, b"\x1c")
              + hdr + body(pad(page2)) + footer(2, b"\x1c")
              + index_header_long_title() + body(index) + INDEX_FOOTER)
    inc = include([define(b"Long Title", 4)])
    stderr = [run_warning(b"the title has 69 characters: every page header loses its date, "
                          b"time and title lines (a title of 68 characters keeps them)")]
    write_case("long_title", hlp, "lt.h lt.doc E " + " ".join(LONG_TITLE_WORDS), inc, manual,
               stderr)


# ---------------------------------------------------------------------------
# overfull_nul
def case_overfull_nul():
    x = [b"x%02d" % i for i in range(1, 49)]       # 48 lines
    a = ruler(140, b".")
    hlp = (b"*B1,Overfull\n" + b"".join(l + b"\n" for l in x)
           + b"nul\x00hidden text *E\n"          # text ends at the NUL: no *E
           + b"\x00*B9,Gone\n"                   # empty text: no *B
           + a + b"\n"
           + b"*E\n")
    title = b"OVERFULL "
    hdr = header_normal(title, b"\x02", b"\x1c", b"\x02")
    # 52 finished lines, the empty text's line, then the 132-character
    # piece: the empty current line stays, the cut line follows, and a new
    # current line: 55 lines, printed whole when the next piece makes room.
    page1 = ([title_row(b"Overfull", 1), BLANK] + [L(l) for l in x]
             + [L(b"nul"), EMPTY, EMPTY, L(a[:65]), EMPTY])
    assert len(page1) == 55
    page2 = pad([L(a[132:140]), BLANK, BLANK, L(RULE_CD), BLANK, BLANK])
    index = pad([index_row(b"Overfull", 1, 1)])
    manual = (PLAIN_OPEN
              + hdr + body(page1) + footer(1, b"\x1c")
              + hdr + body(page2) + footer(2, b"\x1c")
              + index_header_normal(b"\x1c") + body(index) + INDEX_FOOTER)
    inc = include([define(b"Overfull", 1)])
    stderr = [
        warning(50, after_nul(14)),                         # "hidden text *E"
        warning(51, after_nul(8)),                          # "*B9,Gone"
        warning(52, LINE_SPLIT), warning(52, text_cut(67)),  # 140 characters, 65 + 8 printed
    ]
    write_case("overfull_nul", hlp, "of.h of.doc H OVERFULL", inc, manual, stderr)


# ---------------------------------------------------------------------------
# marker_forms: the forms of the marker warnings that the cases above lack
def case_marker_forms():
    r = ruler(132, b".")
    hlp = (b"Read this first.\n"
           b"A *P in front of the topics does nothing.\n"
           b"*B1,Markers\n"
           b"Text of the topic.\n"
           b"*B\n"                                  # shorter than 4: no topic
           b"A page mark *P inside the topic.\n"
           + r + b"Press *Enter* to go on.\n"          # the *E is in the second piece
           + b"Between the topics:\n"
           b"\n"
           b"three lines, one blank.\n"
           b"*B2,After\n"
           b"Last text.\n"
           b"*E\n")
    title = b"MARKER FORMS "
    hdr = header_normal(title, b"\x02", b"\x1c", b"\x02")
    page1 = pad([L(b"Read this first.")])           # line 2 is not printed
    page2 = pad([
        title_row(b"Markers", 1), BLANK,
        L(b"Text of the topic."),
        BLANK, BLANK, BLANK,                         # *P inside the line, 50 left
        EMPTY, L(r[:65]),                            # the first piece, cut
        BLANK, BLANK, L(RULE_CD), BLANK, BLANK,      # *E in the second piece
        title_row(b"After", 2), BLANK,
        L(b"Last text."),
        BLANK, BLANK, L(RULE_CD), BLANK, BLANK,
    ])
    index = pad([index_row(b"After", 2, 2), index_row(b"Markers", 2, 1)])
    manual = (PLAIN_OPEN
              + hdr + body(page1) + footer(1, b"\x1c")
              + hdr + body(page2) + footer(2, b"\x1c")
              + index_header_normal(b"\x1c") + body(index) + INDEX_FOOTER)
    inc = include([define(b"Markers", 1), define(b"After", 2)])
    stderr = [
        warning(2, marker_inside(b"P", b"is a page mark (outside a topic it does nothing)")),
        warning(5, b'"*B" line names no topic (it is shorter than 4 characters): the line is '
                   b"not printed, and no title, index entry or identifier is made"),
        warning(6, marker_inside(b"P", b"is a page mark")),
        warning(7, LINE_SPLIT),
        warning(7, marker_inside(b"E", b"ends the topic", 23)),
        warning(7, text_cut(67)),                           # the first piece's 132, 65 printed
        warning(8, between_topics(3)),
    ]
    write_case("marker_forms", hlp, "mf.h mf.doc E MARKER FORMS", inc, manual, stderr)


# ---------------------------------------------------------------------------
# line_bytes: the forms of the warnings about a line's bytes that the cases
# above lack
def case_line_bytes():
    cut = ruler(66, b"-")
    hlp = (b"*B1,Na\x07me\n"
           + cut + b"\n"
           + b"ab\x00c\n"
           b"Escape \x1b here.\n"
           b"\x02\x15Bold and underlined, never switched off.\n"
           b"*E\n"
           b"*B2,Open\n"
           b"\x19Italic to the end.\n")
    title = b"LINE BYTES "
    hdr = header_normal(title, b"\x02", b"\x1c", b"\x02")
    page1 = pad([
        title_row(b"Na\x07me", 1), BLANK,
        L(cut[:65]),
        L(b"ab"),
        L(b"Escape \x1b here."),
        L(b"\x02\x15Bold and underlined, never switched off."),
        BLANK, BLANK, L(RULE_CD), BLANK, BLANK,
        title_row(b"Open", 2), BLANK,
        L(b"\x19Italic to the end."),
    ])
    index = pad([index_row(b"Na\x07me", 1, 1), index_row(b"Open", 1, 2)])
    manual = (PLAIN_OPEN
              + hdr + body(page1) + footer(1, b"\x1c")
              + index_header_normal(b"\x1c") + body(index) + INDEX_FOOTER)
    inc = include([define(b"Na\x07me", 1), define(b"Open", 2)])
    stderr = [
        warning(1, identifier_changed(b"Na\\x07me", b"Na_me")),
        warning(1, control_byte(0x07, b"BEL")),
        warning(2, text_cut(1)),                            # 66 characters, 65 printed
        warning(3, after_nul(1)),                           # "c"
        warning(4, control_byte(0x1B, b"ESC")),
        warning(6, b"bold (0x02), underline (0x15) are still on at the end of the topic: "
                   b"they stay on for what follows"),
        warning(7, TOPIC_OPEN),
        warning(8, b"italic (0x19) is still on at the end of the topic: "
                   b"it stays on for what follows"),
    ]
    write_case("line_bytes", hlp, "lb.h lb.doc E LINE BYTES", inc, manual, stderr)


# ---------------------------------------------------------------------------
# warnings_capped: more than 100 warnings
def case_warnings_capped():
    tabs = [b"\t%03d" % i for i in range(1, 101)]   # lines 2-101, a TAB each
    hlp = (b"*B1,Tabs\n" + b"".join(t + b"\n" for t in tabs)
           + b"*E\n"
           b"*B1,Tabs\n"                            # line 103: the same topic again
           b"a\tb\tc\n"
           b"*E\n"
           b"between\n"
           b"topics\n"
           b"*B2,Last\n"
           b"*E\n")
    title = b"CAPPED "
    hdr = header_normal(title, b"\x02", b"\x1c", b"\x02")
    page1 = [title_row(b"Tabs", 1), BLANK] + [L(t) for t in tabs[:51]]
    assert len(page1) == 53
    page2 = [L(t) for t in tabs[51:]]                # 49 lines: *E with 4 left
    page3 = [title_row(b"Tabs", 1), BLANK, L(b"a\tb\tc"),
             BLANK, BLANK, L(RULE_CD), BLANK, BLANK,
             title_row(b"Last", 2), BLANK,
             BLANK, BLANK, L(RULE_CD), BLANK, BLANK]
    index = pad([
        index_row(b"Last", 3, 2),
        index_row(b"Tabs", 3, 1),
        index_row(b"Tabs", 1, 1),
    ])
    manual = (PLAIN_OPEN
              + hdr + body(pad(page1)) + footer(1, b"\x1c")
              + hdr + body(pad(page2)) + footer(2, b"\x1c")
              + hdr + body(pad(page3)) + footer(3, b"\x1c")
              + index_header_normal(b"\x1c") + body(index) + INDEX_FOOTER)
    inc = include([define(b"Tabs", 1), define(b"Tabs", 1), define(b"Last", 2)])
    # The hundred TABs are shown; the identifier and the help number of
    # line 103, the TABs of line 104 (one warning) and the two lines
    # between the topics are counted.
    stderr = ([warning(line, CONTROL_TAB) for line in range(2, 102)]
              + [run_warning(b"input.hlp: 4 more warnings not shown")])
    write_case("warnings_capped", hlp, "wc.h wc.doc E CAPPED", inc, manual, stderr)


if __name__ == "__main__":
    case_preamble_markers()
    case_long_lines()
    case_crlf_ctrlz()
    case_dup_names()
    case_page_marks()
    case_index_pages()
    case_codes("codes_prn", "manual.prn", EPSON, EPSON_OPEN)
    case_codes("codes_doc", "manual.doc", PLAIN, PLAIN_OPEN)
    case_long_title()
    case_overfull_nul()
    case_marker_forms()
    case_line_bytes()
    case_warnings_capped()
