"""A new user's journey through the running app, driven like a finger would.

Runs the sandbox backend as its own process and the app offscreen with a virtual clock
against it: welcome content, the introduction pages, the agreements, the phone number,
the SMS code (read from the sandbox), the main tabs under the access-code screen, a new
access code, tab switches reported to the log server; a restart that asks for the code;
three wrong codes, the two-minute lockout surviving a restart, and the unlock.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from automation import App

BINARY = sys.argv.pop(1) if len(sys.argv) > 1 else "murvo"
SANDBOX = sys.argv.pop(1) if len(sys.argv) > 1 else "murvo-sandbox"


class Journey(unittest.TestCase):
    def setUp(self):
        self.apps = []
        self.dir = tempfile.mkdtemp(prefix="murvo-journey-")
        self.config = os.path.join(self.dir, "client.json")
        self.sandbox_log = open(os.path.join(self.dir, "sandbox.log"), "w")
        self.sandbox = subprocess.Popen(
            [SANDBOX, "--api-port", "0", "--auth-port", "0", "--log-port", "0", "--write-config", self.config],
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

    def start(self):
        store = os.path.join(self.dir, "app")
        os.makedirs(store, exist_ok=True)
        app = App(BINARY, ["--virtual-clock", "--config", self.config], store_dir=store)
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

    def wait_top(self, app, screen, timeout=15):
        return app.wait_for(lambda s: s["top"] == screen, timeout)

    def sandbox_get(self, path):
        with urllib.request.urlopen(self.api + path, timeout=10) as reply:
            return json.loads(reply.read().decode("utf-8"))

    def type_code(self, app, digits):
        for d in digits:
            self.ok(app, "tap", outlet="btn" + d)
        # The access code pauses 0.3 s before it moves on; the clock only moves on command.
        self.ok(app, "advance", ms=400)

    def sign_in(self, app):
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
        answer = self.ok(app, "type", outlet="editPhoneNumber", text="9161234567")
        self.assertEqual(answer["text"], "(916) 123 45 67")
        self.ok(app, "tap", outlet="btnLogin")
        self.wait_top(app, "InputCodeViewController")
        codes = []
        deadline = time.time() + 10
        while not codes and time.time() < deadline:
            codes = [c for c in self.sandbox_get("/sandbox/sms") if c["confirmationType"] == "CS_NEW_PASSWORD"]
            time.sleep(0.1)
        self.assertTrue(codes, "no SMS code was sent")
        self.ok(app, "type", outlet="editCode", text=codes[-1]["code"])
        self.ok(app, "tap", outlet="btnNext")
        state = self.wait_top(app, "PassCodeViewController")
        self.assertEqual(state["root"], "MyUITabBarController")

    def test_journey(self):
        app = self.start()
        self.sign_in(app)

        # A new access code, twice.
        prompt = self.outlets(app)["lblPasswordRequest"]["text"]
        self.assertIn("придумайте", prompt)
        self.type_code(app, "2580")
        self.assertIn("подтвердите", self.outlets(app)["lblPasswordRequest"]["text"])
        self.type_code(app, "2580")
        state = app.wait_for(lambda s: s["top"] != "PassCodeViewController")
        self.assertEqual(state["chain"][0], "MyUITabBarController")

        # The tabs report themselves to the log server.
        for index in (1, 2, 3, 0):
            self.ok(app, "tab", index=index)
        wanted = {"menu services", "menu acc", "menu settings", "menu card"}
        deadline = time.time() + 10
        while time.time() < deadline:
            got = {e["quary"] for e in self.sandbox_get("/sandbox/events") if e["action"] == "btn click"}
            if wanted <= got:
                break
            time.sleep(0.1)
        self.assertTrue(wanted <= got, got)

        # Back from the background after half a minute and a second: the code again.
        self.ok(app, "resign")
        self.ok(app, "advance", ms=31000)
        self.ok(app, "become")
        self.wait_top(app, "PassCodeViewController")
        self.type_code(app, "2580")
        app.wait_for(lambda s: s["top"] != "PassCodeViewController")
        self.stop(app)

        # A restart with the session stored: straight to the tabs under the code.
        app = self.start()
        state = self.wait_top(app, "PassCodeViewController")
        self.assertEqual(state["root"], "MyUITabBarController")
        self.assertIn("введите", self.outlets(app)["lblPasswordRequest"]["text"])

        # Three wrong codes lock the keypad for two minutes, also across a restart.
        for _ in range(3):
            self.type_code(app, "1111")
            self.ok(app, "advance", ms=2500)
        label = self.outlets(app)["lblPasswordRequest"]["text"]
        self.assertTrue(label.startswith("Попробуйте снова 0"), label)
        self.stop(app)

        app = self.start()
        self.wait_top(app, "PassCodeViewController")
        # The countdown starts afresh and shows from its first tick; the keypad is off.
        self.ok(app, "advance", ms=1000)
        self.assertEqual(self.outlets(app)["lblPasswordRequest"]["text"], "Попробуйте снова 01:59")
        self.assertFalse(app.send("tap", outlet="btn2").get("ok"))
        self.ok(app, "advance", ms=120000)
        self.assertNotIn("Попробуйте снова", self.outlets(app)["lblPasswordRequest"]["text"])
        self.type_code(app, "2580")
        state = app.wait_for(lambda s: s["top"] != "PassCodeViewController")
        self.assertEqual(state["root"], "MyUITabBarController")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
