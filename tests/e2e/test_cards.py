"""The chip screens of the running app against the sandbox's demo account, driven like a
finger would: the cards list, a chip's overview, its history with a filter.

Runs the sandbox backend as its own process and the app offscreen against it, signs in
with an SMS code read from the sandbox and sets an access code first.
"""
import json
import os
import re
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

BAND = "Браслет «Мурво Классик»"
# Chip names live on the device only: this install has named the second chip.
STRAP_ID = "4601234567807"
STRAP_NAME = "Для бассейна"
# Amounts follow the device locale: a comma in Russian, a point elsewhere.
AMOUNT = re.compile(r"^[-+]?\d+[.,]\d\d ₽$")


def amount(text):
    """The number in an amount text, whatever the locale wrote."""
    return float(text.replace(" ₽", "").replace(",", "."))


class Cards(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="murvo-cards-")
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
        time.sleep(0.2)
        with open(self.config) as f:
            self.api = json.load(f)["apiBaseUrl"].rstrip("/")
        store = os.path.join(self.dir, "app")
        os.makedirs(store, exist_ok=True)
        with open(os.path.join(store, "settings.json"), "w") as f:
            json.dump({"CardNames": {STRAP_ID: STRAP_NAME}}, f, ensure_ascii=False)
        self.app = App(BINARY, ["--virtual-clock", "--config", self.config], store_dir=store)

    def tearDown(self):
        self.app.close()
        self.sandbox.terminate()
        self.sandbox.wait(10)
        self.sandbox_log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def ok(self, cmd, **fields):
        answer = self.app.send(cmd, **fields)
        self.assertTrue(answer.get("ok"), "%s %s -> %s" % (cmd, fields, answer))
        return answer

    def outlets(self):
        return self.app.send("outlets")["outlets"]

    def rows(self, table="tableView"):
        return self.ok("outlets", table=table)["rows"]

    def wait_top(self, screen, timeout=15):
        return self.app.wait_for(lambda s: s["top"] == screen, timeout)

    def wait_until(self, predicate, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = predicate()
            if value:
                return value
            time.sleep(0.1)
        self.fail("the app never got there")

    def sandbox_get(self, path):
        with urllib.request.urlopen(self.api + path, timeout=10) as reply:
            return json.loads(reply.read().decode("utf-8"))

    def sign_in(self):
        """A new install of the demo user: the introduction, the agreements, the phone
        number, the SMS code, a new access code; then the cards list is on top."""
        self.wait_top("Step0ViewController")
        self.app.wait_for(lambda s: not self.outlets()["btnNext"]["hidden"])
        self.ok("tap", outlet="btnNext")
        for _ in range(5):
            self.wait_top("StepNextViewController")
            self.ok("tap", outlet="btnNext")
        self.wait_top("TermOfUse2ViewController")
        self.ok("tap", outlet="btnAgree")
        self.ok("tap", outlet="btnNext")
        self.wait_top("PreRegistrationViewController")
        self.ok("tap", outlet="btnNext")
        self.wait_top("InputNumberViewController")
        self.ok("type", outlet="editPhoneNumber", text="9161234567")
        self.ok("tap", outlet="btnLogin")
        self.wait_top("InputCodeViewController")
        codes = self.wait_until(lambda: [c for c in self.sandbox_get("/sandbox/sms")
                                         if c["confirmationType"] == "CS_NEW_PASSWORD"])
        self.ok("type", outlet="editCode", text=codes[-1]["code"])
        self.ok("tap", outlet="btnNext")
        self.wait_top("PassCodeViewController")
        for _ in range(2):
            for digit in "2580":
                self.ok("tap", outlet="btn" + digit)
            self.ok("advance", ms=400)
        self.wait_top("CardsViewController")

    def open_overview(self, row=0):
        self.ok("select", table="tableView", row=row)
        state = self.wait_top("CardInfoViewController")
        # All three answers are in once the limit, the rule and the spendings show.
        self.wait_until(lambda: self.rows()[1]["outlets"]["labelTodayLimit"]["text"] != "-"
                        and self.rows()[1]["outlets"]["labelToday"]["text"] != "-")
        return state

    def test_list_overview_and_filtered_history(self):
        self.sign_in()
        self.assertEqual(self.app.send("window")["title"], "Мои счета / NFC-чипы")
        rows = self.wait_until(lambda: (lambda r: r if len(r) == 4 else None)(self.rows()))
        band = rows[0]["outlets"]
        self.assertEqual(band["lblCardName"]["text"], BAND)
        self.assertEqual(band["lblNumber"]["text"], "Счёт: 4601  2345  6789  0")
        self.assertEqual(band["lblBalance"]["text"], "1520.5 ₽")
        self.assertEqual(band["imageNfcCheap"]["imageName"], "nfcCheap")
        self.assertEqual(rows[1]["outlets"]["lblCardName"]["text"], STRAP_NAME)
        self.assertEqual(rows[2]["outlets"]["lblCardName"]["text"], "MRV-NFC-K1")
        self.assertEqual(rows[2]["outlets"]["imageNfcCheap"]["imageName"], "cardBlock")
        self.assertTrue(rows[2]["outlets"]["lblSeparator"]["hidden"])
        self.assertEqual(rows[3]["cell"], "ButtonViewCell")
        self.assertEqual(rows[3]["outlets"]["btn"]["title"], "+ Добавить NFC-чип")

        state = self.open_overview(0)
        self.assertEqual(state["title"], BAND)
        info = self.rows()
        self.assertEqual(info[0]["outlets"]["lblBalance"]["text"], "1520.5 ₽")
        spendings = info[1]["outlets"]
        self.assertRegex(spendings["labelToday"]["text"], AMOUNT)
        self.assertRegex(spendings["labelMountly"]["text"], AMOUNT)
        self.assertEqual(amount(spendings["labelTodayLimit"]["text"]), 1000)
        self.assertGreater(spendings["progressToday"]["progress"], 0)
        self.assertEqual(amount(info[2]["outlets"]["labelPaynmentValue"]["text"]), 500)
        self.assertEqual(amount(info[2]["outlets"]["labelLimit"]["text"]), 200)
        self.assertNotEqual(info[3]["outlets"]["labelLastOper"]["text"], "")

        # The history from the latest-operation row, then only money in.
        self.ok("select", table="tableView", row=3)
        self.wait_top("OperationsViewController")
        everything = self.wait_until(lambda: self.rows() or None)
        self.assertTrue(any(r["outlets"]["lblOperationVal"]["text"].startswith("-") for r in everything))
        self.ok("tap", outlet="btnFilter")
        self.wait_top("FilterViewController")
        self.ok("tap", outlet="btnMinus")
        self.ok("tap", outlet="btnYes")
        self.wait_top("OperationsViewController")
        incomes = self.wait_until(lambda: (lambda r: r if r and len(r) < len(everything) else None)(self.rows()))
        for row in incomes:
            value = row["outlets"]["lblOperationVal"]["text"]
            self.assertTrue(value.startswith("+") or amount(value) == 0, value)
        events = self.sandbox_get("/sandbox/events")
        clicks = {e["quary"] for e in events if e["action"] == "btn click"}
        self.assertLessEqual({"to card info", "card info open operations", "operation filter"}, clicks)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
