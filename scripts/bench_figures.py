"""Start-up and memory figures of the app against a bare Qt Quick Controls window.

Runs the two programs in interleaved pairs (the order flips every pair, so a slow moment
of the machine hits both alike), each on a fresh home folder, and prints the median ratio
of each figure with its spread. Memory at the main tab bar is read from the kernel while
the app, driven through its automation interface, shows the tabs after a full sign-in; the
same journey measures the longest main-thread block while the access code is entered and
the CPU the app uses while left alone on the welcome screen and on the tab bar.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation import App  # noqa: E402

murvo, bare, pairs = sys.argv[1], sys.argv[2], int(sys.argv[3])


def run(command):
    home = tempfile.mkdtemp(prefix="murvo-bench-")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_DATA_HOME=home + "/data",
               XDG_CACHE_HOME=home + "/cache", QT_QPA_PLATFORM="offscreen")
    try:
        out = subprocess.run(command, env=env, capture_output=True, text=True, timeout=60).stdout
    finally:
        shutil.rmtree(home, ignore_errors=True)
    figures = {}
    for name, key in [("first frame", "bare"), ("welcome screen first frame", "first"),
                      (r"routed screen \([^)]*\)", "routed"), ("peak memory", "memory")]:
        found = re.search(r"^%s: (\d+)" % name, out, re.M)
        if found:
            figures[key] = int(found.group(1))
    return figures


def spread(values):
    return "median %.2fx (%.2f-%.2f over %d)" % (statistics.median(values), min(values), max(values), len(values))


def cpu_ms(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def idle_cpu_ms(pid, seconds=2.0):
    """CPU time the app used while left alone, per second."""
    before = cpu_ms(pid)
    time.sleep(seconds)
    return (cpu_ms(pid) - before) / seconds


def sign_in_journey():
    """A new user's sign-in through the automation interface, up to the main tabs: the
    tab bar's peak memory, the longest main-thread block while the access code is entered,
    and the idle CPU on the welcome screen and on the tab bar."""
    app = App(murvo, ["--virtual-clock"])
    try:
        def must(cmd, **fields):
            answer = app.send(cmd, **fields)
            if not answer.get("ok"):
                raise RuntimeError("%s %s -> %s" % (cmd, fields, answer))
            return answer

        def at(screen):
            app.wait_for(lambda s: s["top"] == screen, 30)

        at("Step0ViewController")
        app.wait_for(lambda s: not app.send("outlets")["outlets"]["btnNext"]["hidden"])
        time.sleep(0.5)  # the start-up requests are answered
        idle_welcome = idle_cpu_ms(app.process.pid)
        must("tap", outlet="btnNext")
        for _ in range(5):
            at("StepNextViewController")
            must("tap", outlet="btnNext")
        at("TermOfUse2ViewController")
        must("tap", outlet="btnAgree")
        must("tap", outlet="btnNext")
        at("PreRegistrationViewController")
        must("tap", outlet="btnNext")
        at("InputNumberViewController")
        must("type", outlet="editPhoneNumber", text="9161234567")
        must("tap", outlet="btnLogin")
        at("InputCodeViewController")
        base = must("sandbox")["url"]
        code = None
        deadline = time.time() + 10
        while code is None and time.time() < deadline:
            with urllib.request.urlopen(base + "/sandbox/sms", timeout=10) as reply:
                codes = [c["code"] for c in json.loads(reply.read()) if c["confirmationType"] == "CS_NEW_PASSWORD"]
            code = codes[-1] if codes else None
            time.sleep(0.05)
        must("type", outlet="editCode", text=code)
        must("tap", outlet="btnNext")
        at("PassCodeViewController")
        time.sleep(0.5)
        must("stalls", restart=True)
        for _ in range(2):
            for digit in "2580":
                must("tap", outlet="btn" + digit)
            must("advance", ms=400)
        app.wait_for(lambda s: s["top"] != "PassCodeViewController", 30)
        time.sleep(1.0)  # the first tab's list arrives and is drawn
        longest_block = must("stalls", stop=True)["longestMs"]
        with open("/proc/%d/status" % app.process.pid) as f:
            memory = int(re.search(r"^VmHWM:\s+(\d+)", f.read(), re.M).group(1))
        return {"memory": memory, "block": longest_block, "idle welcome": idle_welcome,
                "idle tabs": idle_cpu_ms(app.process.pid)}
    finally:
        app.close()


ratios = {"routed": [], "first": []}
bare_memory = []
for i in range(pairs):
    order = [(bare, "bare"), (murvo, "app")] if i % 2 == 0 else [(murvo, "app"), (bare, "bare")]
    got = {}
    for binary, kind in order:
        got[kind] = run([binary] + (["--startup-report"] if kind == "app" else []))
    if "bare" not in got["bare"] or "routed" not in got["app"]:
        sys.exit("a start-up run printed no figures: %s" % got)
    ratios["routed"].append(got["app"]["routed"] / got["bare"]["bare"])
    ratios["first"].append(got["app"]["first"] / got["bare"]["bare"])
    bare_memory.append(got["bare"]["memory"])

print("start-up, whole process to the routed welcome screen vs bare first frame: %s, goal <= 1.6x"
      % spread(ratios["routed"]))
print("start-up, app first frame vs bare first frame: %s, goal <= 1.3x" % spread(ratios["first"]))
journeys = [sign_in_journey() for _ in range(3)]
memory = [j["memory"] / statistics.median(bare_memory) for j in journeys]
print("peak memory at the main tab bar vs the bare window (%d kB): %s, goal <= 1.5x"
      % (statistics.median(bare_memory), spread(memory)))


def plain(values, unit):
    return "median %.1f %s (%.1f-%.1f over %d)" % (statistics.median(values), unit, min(values), max(values), len(values))


print("longest main-thread block while entering the access code: %s, goal < 16 ms"
      % plain([j["block"] for j in journeys], "ms"))
print("idle CPU on the welcome screen: %s, goal zero" % plain([j["idle welcome"] for j in journeys], "ms/s"))
print("idle CPU on the main tab bar: %s, goal zero" % plain([j["idle tabs"] for j in journeys], "ms/s"))
