"""The chip screens of the running app against the sandbox's demo account, driven like a
finger would: the cards list, a chip's overview, its history with a filter.

Runs the sandbox backend as its own process and the app offscreen against it, signs in
with an SMS code read from the sandbox and sets an access code first.
"""
import json
import os
import re
import sys
import time
import unittest

from journey_steps import SandboxJourney, binaries

BINARY, SANDBOX = binaries()

BAND = "Браслет «Мурво Классик»"
# Chip names live on the device only: this install has named the second chip.
STRAP_ID = "4601234567807"
STRAP_NAME = "Для бассейна"
# Amounts follow the device locale: a comma in Russian, a point elsewhere.
AMOUNT = re.compile(r"^[-+]?\d+[.,]\d\d ₽$")


def amount(text):
    """The number in an amount text, whatever the locale wrote."""
    return float(text.replace(" ₽", "").replace(",", "."))


class Cards(SandboxJourney):
    binary = BINARY
    sandbox_binary = SANDBOX

    def setUp(self):
        super().setUp()
        store = os.path.join(self.dir, "app")
        os.makedirs(store)
        with open(os.path.join(store, "settings.json"), "w") as f:
            json.dump({"CardNames": {STRAP_ID: STRAP_NAME}}, f, ensure_ascii=False)
        self.app = self.start()

    def rows(self, table="tableView"):
        return self.ok(self.app, "outlets", table=table)["rows"]

    def wait_until(self, predicate, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = predicate()
            if value:
                return value
            time.sleep(0.1)
        self.fail("the app never got there")

    def open_overview(self, row=0):
        self.ok(self.app, "select", table="tableView", row=row)
        state = self.wait_top(self.app, "CardInfoViewController")
        # All three answers are in once the limit, the rule and the spendings show.
        self.wait_until(lambda: self.rows()[1]["outlets"]["labelTodayLimit"]["text"] != "-"
                        and self.rows()[1]["outlets"]["labelToday"]["text"] != "-")
        return state

    def test_list_overview_and_filtered_history(self):
        self.sign_in_with_new_code(self.app)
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
        self.ok(self.app, "select", table="tableView", row=3)
        self.wait_top(self.app, "OperationsViewController")
        everything = self.wait_until(lambda: self.rows() or None)
        self.assertTrue(any(r["outlets"]["lblOperationVal"]["text"].startswith("-") for r in everything))
        self.ok(self.app, "tap", outlet="btnFilter")
        self.wait_top(self.app, "FilterViewController")
        self.ok(self.app, "tap", outlet="btnMinus")
        self.ok(self.app, "tap", outlet="btnYes")
        self.wait_top(self.app, "OperationsViewController")
        incomes = self.wait_until(lambda: (lambda r: r if r and len(r) < len(everything) else None)(self.rows()))
        for row in incomes:
            value = row["outlets"]["lblOperationVal"]["text"]
            self.assertTrue(value.startswith("+") or amount(value) == 0, value)
        # The usage events go out on their own connection; the last may still be on its way.
        self.wait_events("btn click", {"to card info", "card info open operations", "operation filter"})


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
