"""A new user's journey through the running app, driven like a finger would.

Runs the sandbox backend as its own process and the app offscreen with a virtual clock
against it: welcome content, the introduction pages, the agreements, the phone number,
the SMS code (read from the sandbox), the main tabs under the access-code screen, a new
access code, tab switches reported to the log server; a restart that asks for the code;
three wrong codes, the two-minute lockout surviving a restart, and the unlock.
"""
import sys
import time
import unittest

from journey_steps import SandboxJourney, binaries

BINARY, SANDBOX = binaries()


class Journey(SandboxJourney):
    binary = BINARY
    sandbox_binary = SANDBOX

    def test_journey(self):
        app = self.start()
        # A new access code, twice.
        self.sign_in_with_new_code(app, "2580")

        # The tabs report themselves to the log server.
        for index in (1, 2, 3, 0):
            self.ok(app, "tab", index=index)
        self.wait_events("btn click", {"menu services", "menu acc", "menu settings", "menu card"})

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
