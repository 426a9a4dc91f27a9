"""Money through the running app against the sandbox: a top-up from a new bank card on
the payment operator's page (the address the app would open in the browser, then the
page paid), a top-up from the card saved on the way, its deletion, and sending money to
the account's phone after the fee quote.

A top-up is reached as a user reaches it: the chips tab, the chip's overview, its top-up
row. Sending money is opened with the automation's "open" command, with the chips as the
backend lists them, as the chip overview does, and then from the services tab.
"""
import sys
import time
import unittest
import urllib.parse
import urllib.request

from journey_steps import SandboxJourney, binaries

BINARY, SANDBOX = binaries()


class Payments(SandboxJourney):
    binary = BINARY
    sandbox_binary = SANDBOX
    # A Russian device: the app formats amounts with the locale its environment names.
    app_env = {"LC_ALL": "ru_RU.UTF-8", "LANG": "ru_RU.UTF-8"}

    def balance(self, chip_id):
        return next(c["balance"] for c in self.chips() if c["id"] == chip_id)

    def saved_cards(self):
        return [c["name"] for c in self.api_call("/depositTemplates?clientSpaceId=" + self.stored("UserAccountId"))]

    def open_top_up(self, app, chip, amount, description):
        """The chip's top-up as a user gets there: the chips tab, the chip, its top-up row."""
        self.ok(app, "tab", index=0)
        while app.send("window")["top"] != "CardsViewController":
            self.ok(app, "back")
        digits = lambda text: "".join(ch for ch in text if ch.isdigit())
        deadline = time.time() + 10
        numbers = []
        while chip["id"] not in numbers and time.time() < deadline:
            numbers = [digits(r["outlets"].get("lblNumber", {}).get("text", "")) for r in self.rows(app)]
            time.sleep(0.1)
        self.ok(app, "select", table="tableView", row=numbers.index(chip["id"]))
        self.wait_top(app, "CardInfoViewController")
        self.ok(app, "select", table="tableView", row=4)  # the top-up row under the overview
        self.wait_top(app, "AddBalanceViewController")
        self.ok(app, "type", outlet="editSum", text=amount)
        self.ok(app, "type", outlet="editDescription", text=description)

    def pay_on_the_page(self, address):
        with urllib.request.urlopen(address, timeout=10) as reply:
            page = reply.read().decode("utf-8")
        self.assertIn("Оплата картой", page)
        order = urllib.parse.parse_qs(urllib.parse.urlsplit(address).query)["orderId"][0]
        form = urllib.parse.urlencode({"orderId": order, "pan": "4111 1111 1111 1111", "expiry": "12/30",
                                       "cvc": "123"}).encode()
        target = urllib.parse.urljoin(address, "/sandbox/pay")
        with urllib.request.urlopen(urllib.request.Request(target, data=form, method="POST"), timeout=10) as reply:
            self.assertEqual(reply.status, 200)
            self.assertIn("Оплата выполнена", reply.read().decode("utf-8"))

    def test_top_ups_and_send_money(self):
        app = self.start()
        self.sign_in(app)
        self.choose_code(app, "2580")
        chips = self.chips()
        band, strap = chips[0], chips[1]

        # A new card, saved under a name on the way: the app hands the payment page on.
        before = self.balance(band["id"])
        self.open_top_up(app, band, "300", "Из теста")
        self.ok(app, "tap", outlet="btnSaveCard")
        self.ok(app, "type", outlet="editCardName", text="Тестовая карта")
        self.ok(app, "tap", outlet="btnNext")
        self.wait_top(app, "AddBalanceConfirmViewController")
        summary = self.outlets(app)
        self.assertEqual(summary["lblAmount"]["text"], "300")
        self.assertEqual(summary["lblCardName"]["text"], "Тестовая карта")
        self.ok(app, "tap", outlet="btnNext")
        self.assertFalse(app.send("tap", outlet="btnNext").get("ok"), "a second confirmation went through")
        state = app.wait_for(lambda s: s["top"] not in ("AddBalanceConfirmViewController", "AddBalanceViewController"))
        self.assertEqual(state["toasts"], [])
        urls = self.ok(app, "opened")["urls"]
        self.assertEqual(len(urls), 1, urls)
        self.assertTrue(urls[0].startswith(self.api + "/sandbox/pay?"), urls)
        self.assertEqual(self.balance(band["id"]), before)  # nothing moves before the page is paid
        self.pay_on_the_page(urls[0])
        self.assertAlmostEqual(self.balance(band["id"]), before + 300, places=2)
        self.assertIn("Тестовая карта", self.saved_cards())

        # The saved card, without leaving the app.
        before = self.balance(strap["id"])
        self.open_top_up(app, strap, "250", "С сохранённой")
        self.ok(app, "tap", outlet="btnUseSavedCard")
        deadline = time.time() + 10
        names = []
        while "Тестовая карта" not in names and time.time() < deadline:
            names = [r["outlets"]["cardName"]["text"] for r in self.rows(app)]
            time.sleep(0.1)
        self.ok(app, "select", table="tableView", row=names.index("Тестовая карта"))
        self.wait_top(app, "AddBalanceConfirmViewController")
        self.ok(app, "tap", outlet="btnNext")
        app.wait_for(lambda s: s["top"] not in ("AddBalanceConfirmViewController", "AddBalanceViewController"))
        self.assertAlmostEqual(self.balance(strap["id"]), before + 250, places=2)
        self.assertEqual(len(self.ok(app, "opened")["urls"]), 1)

        # Deleting it again.
        self.open_top_up(app, strap, "1", "x")
        self.ok(app, "tap", outlet="btnUseSavedCard")
        app.wait_for(lambda s: len(self.rows(app)) == 3)
        names = [r["outlets"]["cardName"]["text"] for r in self.rows(app)]
        self.ok(app, "swipeAction", table="tableView", row=names.index("Тестовая карта"), action=0)
        state = self.wait_top(app, "AlertController")
        self.assertEqual(state["alert"]["message"], "Удалить карту Тестовая карта для пополнения?")
        self.ok(app, "alert", button="Да")
        app.wait_for(lambda s: len(self.rows(app)) == 2)
        self.assertNotIn("Тестовая карта", self.saved_cards())
        self.ok(app, "back")

        # Send money from the band to the own phone.
        before = self.balance(band["id"])
        self.ok(app, "open", screen="sendMoney", cards=chips)
        self.wait_top(app, "SendMoney2TelViewController")
        self.ok(app, "type", outlet="editAmount", text="500")
        self.ok(app, "select", table="tableView", row=0)
        state = self.wait_top(app, "AlertController")
        self.assertEqual(state["alert"]["title"], "Внимание")
        self.assertEqual(state["alert"]["message"], "Комиссия составит 12,50 ₽\nПродолжить перевод?")
        self.ok(app, "alert", button="Да")
        state = app.wait_for(lambda s: s.get("alert", {}).get("message") == "Перевод прошел успешно")
        self.assertEqual(state["alert"]["buttons"], ["ОК"])
        self.ok(app, "alert", button="ОК")
        app.wait_for(lambda s: s["top"] != "SendMoney2TelViewController" and s["top"] != "AlertController")
        self.assertAlmostEqual(self.balance(band["id"]), before - 500, places=2)
        self.wait_events("btn click", {"deposit next", "deposite confirm", "deposit from template",
                                       "deposits delete deposit", "send money to phone confirm"})

        # The services tab leads to the same screen.
        self.ok(app, "tab", index=1)
        self.ok(app, "tap", outlet="btnSend")
        self.wait_top(app, "SendMoney2TelViewController")
        self.wait_events("btn click", {"global settings send money to phone"})


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
