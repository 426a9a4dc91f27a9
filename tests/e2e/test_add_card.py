"""Adding a chip in the running app, with the still-picture camera.

The demo account signs in; a day later in the sandbox's eyes (every access token
expired, the sign-up token from before sign-in too) the add row of the chips list opens
the entry screen; the camera shows a printed EAN-13 barcode and the scanner fills the
barcode; a name, the SMS code from the sandbox, the success alert; back in the list the
chip shows under its name, and the sandbox holds it with day and month limits of 2000.
"""
import os
import sys
import unittest

from barcode_picture import write_ean13
from journey_steps import SandboxJourney, binaries

BINARY, SANDBOX = binaries()
CHIP = "4600000000015"


class AddCard(SandboxJourney):
    binary = BINARY
    sandbox_binary = SANDBOX

    def rows(self, app):
        return self.ok(app, "outlets", table="tableView")["rows"]

    def test_scan_name_confirm(self):
        pictures = os.path.join(self.dir, "camera")
        os.makedirs(pictures)
        write_ean13(os.path.join(pictures, "chip.png"), CHIP)
        app = self.start("--camera-images", pictures)
        self.sign_in_with_new_code(app)

        self.wait_top(app, "CardsViewController")
        # The demo account's chips, then the add row.
        app.wait_for(lambda s: len(self.rows(app)) > 1)
        rows = self.rows(app)
        self.assertEqual(rows[-1]["outlets"]["btn"]["title"], "+ Добавить NFC-чип")
        chips_before = len(rows) - 1
        self.ok(app, "select", table="tableView", row=chips_before)
        self.wait_top(app, "AddCard2ViewController")

        # Every token the app holds has expired: adding must renew both kinds on the way.
        self.sandbox_post("/sandbox/tokens/expire")

        self.ok(app, "tap", outlet="imageMakeScan")
        self.wait_top(app, "ScannerViewController")
        # The camera's pictures come on a real timer and are read off the main thread.
        self.wait_top(app, "AddCard2ViewController", timeout=20)
        self.assertEqual(self.outlets(app)["editBarCode"]["text"], CHIP)
        self.ok(app, "type", outlet="editCardName", text="Браслет сына")
        self.ok(app, "tap", outlet="btnAdd")
        self.wait_top(app, "ConfirmAddCardViewController")

        self.ok(app, "type", outlet="editCode", text=self.sms_code("CREATE_CARD"))
        self.ok(app, "tap", outlet="btnConfirm")
        state = self.wait_top(app, "AlertController")
        self.assertEqual(state["alert"]["title"], "NFC-чип успешно добавлен в вашу учётную запись!")
        self.assertEqual(state["alert"]["message"],
                         "Теперь Вы можете пополнить его баланс в приложении и совершать бесконтактные покупки.")
        self.ok(app, "alert", button="OK")
        self.wait_top(app, "CardsViewController")

        # The list reloads as it comes back: one chip more, the new one under its name.
        app.wait_for(lambda s: len(self.rows(app)) == chips_before + 2)
        rows = self.rows(app)
        added = [r["outlets"] for r in rows if r["outlets"].get("lblCardName", {}).get("text") == "Браслет сына"]
        self.assertEqual(len(added), 1)
        self.assertEqual(added[0]["lblNumber"]["text"], "Счёт: 4600  0000  0001  5")

        chips = {c["id"]: c for c in self.sandbox_get("/sandbox/cards?phone=9161234567")}
        self.assertIn(CHIP, chips)
        self.assertEqual((chips[CHIP]["dayLimit"], chips[CHIP]["monthLimit"]), (2000, 2000))
        # (The welcome screen's check before sign-in is refused and says so: not ours.)
        errors = [e["quary"] for e in self.sandbox_get("/sandbox/events")
                  if e["action"] == "error" and e["quary"].startswith(("addCard: ", "setCardLimit: "))]
        self.assertEqual(errors, [])
        self.wait_events("btn click", {"add card", "card add scaner", "card add next", "card add add confirm"})


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
