"""A headless Chromium driven through its DevTools protocol over a pipe
(--remote-debugging-pipe: commands on the browser's descriptor 3, answers
and events on 4, each message JSON ending in a NUL byte), so that it needs
nothing beyond Python.

    with Browser() as browser:
        tab = browser.open("file:///tmp/page.html", width=390, height=844)
        tab.evaluate("document.title")
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time


def chromium():
    """The browser's program, or None."""
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, program=None, timeout=60):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="quillo-chromium-")
        to_browser, self._command = os.pipe()
        self._answer, from_browser = os.pipe()

        def descriptors():
            # The browser's end of each pipe, at 3 and 4 (dup first: one of
            # them may already sit there).
            read, write = os.dup(to_browser), os.dup(from_browser)
            os.dup2(read, 3)
            os.dup2(write, 4)

        self.process = subprocess.Popen(
            [program or chromium(), "--headless", "--no-sandbox", "--disable-gpu",
             "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
             "--hide-scrollbars", "--mute-audio", "--user-data-dir=" + self.profile,
             "about:blank"],
            preexec_fn=descriptors, close_fds=False, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=dict(os.environ, HOME=self.profile))
        os.close(to_browser)
        os.close(from_browser)
        self._buffer = b""
        self._id = 0
        self.events = []

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        try:
            self.send("Browser.close")
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self._command, self._answer):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    def _message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise BrowserError("no answer from the browser in %d s" % self.timeout)
            chunk = os.read(self._answer, 1 << 16)
            if not chunk:
                raise BrowserError("the browser ended")
            self._buffer += chunk
        message, _, self._buffer = self._buffer.partition(b"\0")
        return json.loads(message)

    def send(self, method, session=None, **params):
        self._id += 1
        message = {"id": self._id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._command, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + self.timeout
        while True:
            answer = self._message(deadline)
            if answer.get("id") == self._id:
                if "error" in answer:
                    raise BrowserError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_event(self, method, session=None):
        deadline = time.monotonic() + self.timeout
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method and (session is None or
                                                      event.get("sessionId") == session):
                    return self.events.pop(i)
            self.events.append(self._message(deadline))

    def open(self, url, width=1280, height=900, mobile=False, media=None):
        """A new tab showing url in a viewport of width by height CSS
        pixels; media: a list of media features to emulate."""
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        session = self.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        tab = Tab(self, session)
        tab.send("Page.enable")
        tab.send("Runtime.enable")
        tab.viewport(width, height, mobile)
        if media:
            tab.send("Emulation.setEmulatedMedia", features=media)
        tab.send("Page.navigate", url=url)
        self.wait_event("Page.loadEventFired", session)
        return tab


class Tab:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def send(self, method, **params):
        return self.browser.send(method, self.session, **params)

    def viewport(self, width, height, mobile=False):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=mobile)

    def evaluate(self, expression):
        """The value of a JavaScript expression (a promise is waited for)."""
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression[:80], result["exceptionDetails"]))
        return result["result"].get("value")

    def key(self, key, code=None, text=None, keycode=0, shift=False):
        """Presses and releases a key (Tab, Enter, ...)."""
        params = {"key": key, "code": code or key, "windowsVirtualKeyCode": keycode,
                  "modifiers": 8 if shift else 0}
        down = dict(params, type="keyDown")
        if text is not None:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", **down)
        self.send("Input.dispatchKeyEvent", **dict(params, type="keyUp"))

    def type(self, text):
        self.send("Input.insertText", text=text)

    def screenshot(self, path, full=False):
        params = {"format": "png"}
        if full:
            params["captureBeyondViewport"] = True
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.send("Page.captureScreenshot", **params)["data"]))

    def pdf(self, path):
        data = self.send("Page.printToPDF", printBackground=False, preferCSSPageSize=False,
                         displayHeaderFooter=False)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
