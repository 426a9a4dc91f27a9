"""The chip settings of the running app against the sandbox's demo account: a day limit
set on the limits tab shows on the overview's bar, a new automatic top-up rule is added
through the form, and a chip blocked on the status tab shows blocked in the list.

Reuses the chip screens' run (sandbox process, sign-in, access code) of test_cards.
"""
import sys
import unittest

import test_cards
from test_cards import amount

BAND_ID = "4601234567890"


class CardSettings(test_cards.Cards):
    # Only this file's journey runs here; the list and history one runs in test_cards.
    test_list_overview_and_filtered_history = None

    def open_settings(self, overview_row, page):
        self.ok(self.app, "select", table="tableView", row=overview_row)
        # The settings move to their tab on the main queue, after their own set-up.
        self.ok(self.app, "advance", ms=0)
        return self.wait_top(self.app, page)

    def test_limits_rules_and_blocking(self):
        self.sign_in_with_new_code(self.app)
        self.open_overview(0)

        # The limits tab from the spendings row: a day limit of 750 roubles.
        state = self.open_settings(1, "CardTabLimitsViewController")
        self.assertEqual(state["pagerTab"], 2)
        self.wait_until(lambda: self.outlets(self.app)["dayLimit"]["text"] == "1000")
        self.ok(self.app, "delete", outlet="dayLimit", count=4)
        # Typed with a leading zero: the field shows "750" once the backend's answer is in.
        self.ok(self.app, "type", outlet="dayLimit", text="0750")
        self.ok(self.app, "returnKey", outlet="dayLimit")
        self.wait_until(lambda: self.outlets(self.app)["dayLimit"]["text"] == "750")
        self.assertTrue(self.outlets(self.app)["btnDay"]["selected"])
        self.ok(self.app, "back")
        self.wait_top(self.app, "CardInfoViewController")
        spendings = self.wait_until(
            lambda: (lambda s: s if amount(s["labelTodayLimit"]["text"]) == 750 else None)(self.rows()[1]["outlets"]))
        today = amount(spendings["labelToday"]["text"])
        self.assertAlmostEqual(spendings["progressToday"]["progress"], min(1.0, today / 750), places=3)

        # A rule added from the automatic top-up tab: below 300, top up 700 from the MIR card.
        self.open_settings(2, "CardTabAutoDepositesViewController")
        rules = self.wait_until(lambda: (lambda r: r if len(r) == 2 else None)(self.rows()))
        self.assertEqual(rules[0]["outlets"]["lblCard"]["text"], "Visa •••• 4242")
        self.ok(self.app, "select", table="tableView", row=1)
        self.wait_top(self.app, "AddDepositeViewController")
        self.ok(self.app, "type", table="tableView", row=0, outlet="minBalance", text="300")
        self.ok(self.app, "type", table="tableView", row=0, outlet="depositeVal", text="700")
        form = self.rows()
        mir = next(i for i, r in enumerate(form) if r["cell"] == "SavedViewCell"
                   and r["outlets"]["cardName"]["text"] == "МИР •••• 1881")
        self.ok(self.app, "select", table="tableView", row=mir)
        self.ok(self.app, "select", table="tableView", row=len(form) - 1)
        self.wait_top(self.app, "CardTabAutoDepositesViewController")
        rules = self.wait_until(lambda: (lambda r: r if len(r) == 3 else None)(self.rows()))
        added = rules[1]["outlets"]
        self.assertEqual(added["lblCard"]["text"], "МИР •••• 1881")
        self.assertEqual(amount(added["lblBalanceMin"]["text"] + " ₽"), 300)
        self.assertEqual(amount(added["lblDeposite"]["text"] + " ₽"), 700)
        self.assertEqual(added["lblLastDeposite"]["text"], "-")
        self.assertFalse(added["btnActive"]["selected"])

        # Blocking from the status tab, after the warning: back in the list, blocked.
        self.ok(self.app, "pagerTab", index=0)
        self.wait_top(self.app, "CardTabStatusViewController")
        self.ok(self.app, "select", table="tableView", row=3)
        alert = self.app.wait_for(lambda s: "alert" in s, 10)["alert"]
        self.assertEqual(alert["title"], "Эта операция необратима!")
        self.ok(self.app, "alert", button="Заблокировать")
        state = self.wait_top(self.app, "CardsViewController")
        self.assertIn("Карта была заблокирована", state["toasts"])
        band = self.wait_until(lambda: (lambda r: r if r and r[0]["outlets"]["imageNfcCheap"]["imageName"] == "cardBlock"
                                        else None)(self.rows()))[0]["outlets"]
        self.assertEqual(band["lblNumber"]["text"], "Счёт: 4601  2345  6789  0")
        self.wait_events("btn click", {"card info open limits", "day limit change", "card info open autoRefill",
                                       "add auto deposit", "deposits adit deposit confirm", "card settings block card"})


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
