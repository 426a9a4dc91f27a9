"""What every end-to-end run does: a sandbox backend as its own process, the app offscreen
with a virtual clock against it, driven like a finger would, and the sign-in of the demo
account from the welcome screen to the main tabs under the access-code screen."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

from automation import App


def binaries():
    """The app and the sandbox, from the command line (as CTest passes them)."""
    app = sys.argv.pop(1) if len(sys.argv) > 1 else "murvo"
    sandbox = sys.argv.pop(1) if len(sys.argv) > 1 else "murvo-sandbox"
    return app, sandbox


class SandboxJourney(unittest.TestCase):
    binary = "murvo"
    sandbox_binary = "murvo-sandbox"
    sandbox_options = []
    app_env = {}  # the app's environment on top of ours (a locale, say)

    def setUp(self):
        self.apps = []
        self.dir = tempfile.mkdtemp(prefix="murvo-journey-")
        self.config = os.path.join(self.dir, "client.json")
        self.sandbox_log = open(os.path.join(self.dir, "sandbox.log"), "w")
        self.sandbox = subprocess.Popen(
            [self.sandbox_binary, "--api-port", "0", "--auth-port", "0", "--log-port", "0",
             "--write-config", self.config, *self.sandbox_options],
            stdout=self.sandbox_log, stderr=subprocess.STDOUT)
        deadline = time.time() + 20
        while not os.path.exists(self.config):
            self.assertIsNone(self.sandbox.poll(), "the sandbox stopped")
            self.assertLess(time.time(), deadline, "the sandbox did not start")
            time.sleep(0.05)
        time.sleep(0.2)  # the file is written whole, but let the servers settle
        with open(self.config) as f:
            self.api = json.load(f)["apiBaseUrl"].rstrip("/")

    def tearDown(self):
        for app in self.apps:
            app.close()
        self.sandbox.terminate()
        self.sandbox.wait(10)
        self.sandbox_log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self, *extra_args):
        self.store = os.path.join(self.dir, "app")
        os.makedirs(self.store, exist_ok=True)
        app = App(self.binary, ["--virtual-clock", "--config", self.config, *extra_args], store_dir=self.store,
                  env=self.app_env)
        self.apps.append(app)
        return app

    def stop(self, app):
        app.close()
        self.apps.remove(app)

    def ok(self, app, cmd, **fields):
        answer = app.send(cmd, **fields)
        self.assertTrue(answer.get("ok"), "%s %s -> %s" % (cmd, fields, answer))
        return answer

    def outlets(self, app):
        return app.send("outlets")["outlets"]

    def rows(self, app, table="tableView"):
        return self.ok(app, "outlets", table=table)["rows"]

    def wait_top(self, app, screen, timeout=15):
        return app.wait_for(lambda s: s["top"] == screen, timeout)

    def sandbox_get(self, path):
        with urllib.request.urlopen(self.api + path, timeout=10) as reply:
            return json.loads(reply.read().decode("utf-8"))

    def sandbox_post(self, path, body=None):
        request = urllib.request.Request(self.api + path, data=json.dumps(body or {}).encode("utf-8"),
                                         headers={"Content-Type": "application/json"}, method="POST")
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.loads(reply.read().decode("utf-8"))

    def stored(self, key):
        """A value of the app's settings store, as the app wrote it."""
        with open(os.path.join(self.store, "settings.json")) as f:
            return json.load(f).get(key)

    def api_call(self, path, method="GET"):
        """The application server, called with the app's own session."""
        request = urllib.request.Request(self.api + path, method=method,
                                         headers={"Authorization": "Bearer " + self.stored("AccessToken"),
                                                  "Accept": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.loads(reply.read().decode("utf-8"))

    def chips(self):
        return self.api_call("/cards?clientSpaceId=" + urllib.parse.quote(self.stored("UserAccountId")))

    def sms_code(self, kind, request_id=None, timeout=10):
        """The newest code of `kind` the sandbox sent (for `request_id` when given)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            codes = [c for c in self.sandbox_get("/sandbox/sms")
                     if c["confirmationType"] == kind and request_id in (None, c["requestId"])]
            if codes:
                return codes[-1]["code"]
            time.sleep(0.1)
        self.fail("no %s SMS code was sent" % kind)

    def events(self, action):
        return [e["quary"] for e in self.sandbox_get("/sandbox/events") if e["action"] == action]

    def wait_events(self, action, wanted, timeout=10):
        deadline = time.time() + timeout
        got = set()
        while time.time() < deadline:
            got = set(self.events(action))
            if wanted <= got:
                return got
            time.sleep(0.1)
        self.fail("events %s never arrived; got %s" % (wanted, got))

    def type_code(self, app, digits):
        for d in digits:
            self.ok(app, "tap", outlet="btn" + d)
        # The access code pauses 0.3 s before it moves on; the clock only moves on command.
        self.ok(app, "advance", ms=400)

    def to_phone_number(self, app):
        """From the welcome screen through the introduction and the agreements."""
        self.wait_top(app, "Step0ViewController")
        app.wait_for(lambda s: not self.outlets(app)["btnNext"]["hidden"])
        self.ok(app, "tap", outlet="btnNext")
        for page in range(5):
            self.wait_top(app, "StepNextViewController")
            self.ok(app, "tap", outlet="btnNext")
        self.wait_top(app, "TermOfUse2ViewController")
        self.ok(app, "tap", outlet="btnNext")  # not accepted yet: a warning
        state = app.wait_for(lambda s: s["top"] == "AlertController")
        self.assertEqual(state["alert"]["title"], "Внимание")
        self.ok(app, "alert", button="ОК")
        self.ok(app, "tap", outlet="btnAgree")
        self.ok(app, "tap", outlet="btnNext")
        self.wait_top(app, "PreRegistrationViewController")
        self.ok(app, "tap", outlet="btnNext")
        self.wait_top(app, "InputNumberViewController")

    def sign_in(self, app):
        """The demo account, up to the access-code screen over the main tabs."""
        self.to_phone_number(app)
        answer = self.ok(app, "type", outlet="editPhoneNumber", text="9161234567")
        self.assertEqual(answer["text"], "(916) 123 45 67")
        self.ok(app, "tap", outlet="btnLogin")
        self.wait_top(app, "InputCodeViewController")
        self.ok(app, "type", outlet="editCode", text=self.sms_code("CS_NEW_PASSWORD"))
        self.ok(app, "tap", outlet="btnNext")
        state = self.wait_top(app, "PassCodeViewController")
        self.assertEqual(state["root"], "MyUITabBarController")

    def choose_code(self, app, digits):
        """A new access code, twice, then the tabs."""
        self.assertIn("придумайте", self.outlets(app)["lblPasswordRequest"]["text"])
        self.type_code(app, digits)
        self.assertIn("подтвердите", self.outlets(app)["lblPasswordRequest"]["text"])
        self.type_code(app, digits)
        state = app.wait_for(lambda s: s["top"] != "PassCodeViewController")
        self.assertEqual(state["chain"][0], "MyUITabBarController")
        return state

    def sign_in_with_new_code(self, app, code="2580"):
        """Signs in and sets a new access code: the main tabs, on the chips tab."""
        self.sign_in(app)
        return self.choose_code(app, code)
