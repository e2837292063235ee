#!/usr/bin/env python3
"""Times the search field of a page that quillo --html wrote, in headless
Chromium: the first paint, then each keystroke from the field's input event
to the frame after it (the rows' new state laid out and painted).

    html_search.py PAGE RUNS
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from cdp import Browser, chromium  # noqa: E402

# The keystrokes: a word typed letter by letter, then taken back, then a
# help number; each string is what the field holds after the keystroke.
STEPS = ["s", "se", "sea", "sear", "searc", "search", "searc", "sear", "sea", "se", "s", "",
         "1", "12", "123", "12", "1", "", "zz", ""]

TYPE = r"""(async steps => {
  const field = document.getElementById("find");
  const frame = () => new Promise(done => requestAnimationFrame(() => setTimeout(done, 0)));
  field.focus();
  await frame();
  const times = [];
  for (const value of steps) {
    const start = performance.now();
    field.value = value;
    field.dispatchEvent(new Event("input"));
    await frame();
    times.push(performance.now() - start);
  }
  return times;
})(%s)"""


def main():
    page, runs = sys.argv[1], int(sys.argv[2])
    if chromium() is None:
        sys.exit("bench: needs chromium")
    paints, keys = [], {step: [] for step in range(len(STEPS))}
    with Browser(timeout=120) as browser:
        for _ in range(runs):
            tab = browser.open("file://" + os.path.abspath(page), 1280, 900)
            paints.append(tab.evaluate("""new Promise(done => setTimeout(() => done(
              performance.getEntriesByType("paint").map(p => p.startTime)
                .concat([performance.timing.loadEventEnd - performance.timing.navigationStart])),
              200))"""))
            for step, ms in enumerate(tab.evaluate(TYPE % STEPS.__repr__())):
                keys[step].append(ms)
            tab.send("Page.close")
    print("%-22s %9s %9s" % ("field holds", "median ms", "max ms"))
    worst = 0
    for step, value in enumerate(STEPS):
        times = keys[step]
        worst = max(worst, max(times))
        print("%-22s %9.1f %9.1f" % (repr(value), statistics.median(times), max(times)))
    first = [p[0] for p in paints]
    print("first paint: median %.0f ms; load: median %.0f ms" %
          (statistics.median(first), statistics.median([p[-1] for p in paints])))
    print("slowest keystroke %.1f ms; target under 50 ms: %s" % (worst,
                                                                 "met" if worst < 50 else "MISSED"))


if __name__ == "__main__":
    main()
