"""Walks the app's screens through the automation interface, one PNG per screen."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation import App  # noqa: E402

binary, out = sys.argv[1], sys.argv[2]
shots = []


def shoot(app, name):
    time.sleep(0.4)  # let transitions settle before the grab
    path = os.path.join(out, "%02d-%s.png" % (len(shots) + 1, name))
    answer = app.send("screenshot", path=path)
    if not answer.get("ok"):
        raise RuntimeError(answer)
    shots.append(path)


def top(app):
    return app.send("window")["top"]


app = App(binary)
try:
    # A new install: the welcome screen checks the (empty) session and shows its content.
    app.wait_for(lambda s: s["top"] == "Step0ViewController")
    app.wait_for(lambda s: not app.send("outlets")["outlets"]["btnNext"]["hidden"])
    shoot(app, "welcome")

    # The introduction pages, then whatever follows them.
    app.send("tap", outlet="btnNext")
    seen = set()
    for _ in range(12):
        screen = top(app)
        if screen in seen and screen != "StepNextViewController":
            break
        seen.add(screen)
        index = len([s for s in shots if "StepNext" in s])
        shoot(app, screen + ("-%d" % index if screen == "StepNextViewController" else ""))
        if screen != "StepNextViewController" or not app.send("swipeLeft").get("ok"):
            break
finally:
    app.close()

print("\n".join(shots))
