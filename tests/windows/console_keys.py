#!/usr/bin/env python3
"""The Windows keyboard services under Wine, on a pseudo-terminal.

    console_keys.py RUNNER PROBE

PROBE is quillo_win_keys.exe. First with standard input from /dev/null,
which is not a console: nothing may be read or waited for. Then on a
pseudo-terminal, which Wine turns into a console: keys typed there must
come back as the BIOS-form codes, an extended key as one code of both its
bytes and Esc as 0x011B.

Wine's console reads its terminal as a terminal sends keys: an arrow is
ESC [ A, and the Esc key alone is typed as ESC ESC (a single ESC would be
taken for the start of a sequence or for Alt).
"""
import os
import pty
import re
import select
import signal
import subprocess
import sys
import time
import tty

# (what the terminal sends, the code KeyRead must return)
KEYS = [
    (b"x", 0x0078),
    (b"\x1b[A", 0x48E0),  # up arrow: lead byte 0xE0, scan code 0x48
    (b"\x1b[3~", 0x53E0),  # Delete
    (b"\x1b\x1b", 0x011B),  # Esc
    (b"q", 0x0071),  # a key after Esc is a key of its own
]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def visible(output):
    # Wine's console draws on the terminal with escape sequences.
    return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", output)


def without_console(runner, probe):
    result = subprocess.run([runner, probe, "none"], stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=60)
    if result.returncode != 0 or result.stdout.strip() != b"WAITING=0 KEY=0000":
        fail("without a console: status %d, output %r" % (result.returncode, result.stdout))


def on_terminal(runner, probe):
    pid, master = pty.fork()
    if pid == 0:
        os.execvp(runner, [runner, probe, str(len(KEYS))])
    output = b""

    def read_until(pattern, seconds):
        nonlocal output
        end = time.time() + seconds
        while time.time() < end:
            if re.search(pattern, visible(output)):
                return True
            ready, _, _ = select.select([master], [], [], 0.05)
            if ready:
                try:
                    output += os.read(master, 4096)
                except OSError:
                    break
        return re.search(pattern, visible(output)) is not None

    try:
        if not read_until(rb"READY", 60):
            fail("the probe did not start: %r" % visible(output))
        # Keys go through as typed, not a line at a time.
        tty.setraw(master)
        for count, (typed, _) in enumerate(KEYS, 1):
            os.write(master, typed)
            if not read_until(rb"(KEY=[0-9A-F]{4}\D*){%d}" % count, 20):
                break
        codes = [int(c, 16) for c in re.findall(rb"KEY=([0-9A-F]{4})", visible(output))]
        expected = [code for _, code in KEYS]
        if codes != expected:
            fail("keys read as %s, expected %s" % ([hex(c) for c in codes],
                                                   [hex(c) for c in expected]))
        for _ in range(200):
            done, status = os.waitpid(pid, os.WNOHANG)
            if done:
                pid = 0
                if os.waitstatus_to_exitcode(status) != 0:
                    fail("the probe ended with status %d" % os.waitstatus_to_exitcode(status))
                return
            read_until(rb"$^", 0.05)
        fail("the probe did not end after its keys")
    finally:
        if pid:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)


def main():
    if len(sys.argv) != 3:
        print("usage: console_keys.py RUNNER PROBE", file=sys.stderr)
        sys.exit(2)
    runner, probe = sys.argv[1], sys.argv[2]
    without_console(runner, probe)
    on_terminal(runner, probe)
    print("console keys: ok")


if __name__ == "__main__":
    main()
