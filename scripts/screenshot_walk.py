"""Walks the app's screens through the automation interface, one PNG per screen."""
import json
import os
import shutil
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from automation import App  # noqa: E402
from barcode_picture import write_ean13  # noqa: E402

binary, out = sys.argv[1], sys.argv[2]
shots = []
# A Russian device: amounts in the Russian way.
RUSSIAN = {"LC_ALL": "ru_RU.UTF-8", "LANG": "ru_RU.UTF-8"}


def shoot(app, name):
    time.sleep(0.5)  # let transitions settle before the grab
    path = os.path.join(out, "%02d-%s.png" % (len(shots) + 1, name))
    answer = app.send("screenshot", path=path)
    if not answer.get("ok"):
        raise RuntimeError(answer)
    shots.append(path)


def must(app, cmd, **fields):
    answer = app.send(cmd, **fields)
    if not answer.get("ok"):
        raise RuntimeError("%s %s -> %s" % (cmd, fields, answer))
    return answer


def outlets(app):
    return app.send("outlets")["outlets"]


def at(app, screen):
    return app.wait_for(lambda s: s["top"] == screen)


def sms_code(app, kind):
    base = must(app, "sandbox")["url"]
    deadline = time.time() + 10
    while time.time() < deadline:
        with urllib.request.urlopen(base + "/sandbox/sms", timeout=10) as reply:
            codes = [c["code"] for c in json.loads(reply.read()) if c["confirmationType"] == kind]
        if codes:
            return codes[-1]
        time.sleep(0.1)
    raise RuntimeError("no SMS code")


def stored(app, key):
    with open(os.path.join(app.dir, "settings.json")) as f:
        return json.load(f).get(key)


def chips(app):
    """The demo account's chips as the backend lists them, asked with the app's session."""
    base = must(app, "sandbox")["url"].rstrip("/")
    request = urllib.request.Request(base + "/cards?clientSpaceId=" + stored(app, "UserAccountId"),
                                     headers={"Authorization": "Bearer " + stored(app, "AccessToken")})
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.loads(reply.read())


def rows(app):
    return must(app, "outlets", table="tableView")["rows"]


def payments(app):
    """Top-up in both modes, its confirmation and the delete question; send money with
    its fee question and the success message."""
    listed = chips(app)
    must(app, "open", screen="addBalance", card=listed[0])
    at(app, "AddBalanceViewController")
    must(app, "type", outlet="editSum", text="1500")
    must(app, "type", outlet="editDescription", text="На обеды")
    must(app, "tap", outlet="btnSaveCard")
    must(app, "type", outlet="editCardName", text="Моя зарплатная")
    must(app, "endEditing")
    shoot(app, "top-up-new-card")
    must(app, "tap", outlet="btnNext")
    at(app, "AddBalanceConfirmViewController")
    shoot(app, "top-up-confirmation")
    must(app, "back")
    must(app, "tap", outlet="btnUseSavedCard")
    app.wait_for(lambda s: len(rows(app)) > 0)
    shoot(app, "top-up-saved-card")
    must(app, "swipeAction", table="tableView", row=0, action=0)
    at(app, "AlertController")
    shoot(app, "top-up-delete-card")
    must(app, "alert", button="Нет")
    must(app, "back")
    must(app, "open", screen="sendMoney", cards=listed)
    at(app, "SendMoney2TelViewController")
    must(app, "type", outlet="editAmount", text="500")
    must(app, "endEditing")
    shoot(app, "send-money")
    must(app, "select", table="tableView", row=0)
    at(app, "AlertController")
    shoot(app, "send-money-fee")
    must(app, "alert", button="Да")
    app.wait_for(lambda s: s.get("alert", {}).get("message") == "Перевод прошел успешно")
    shoot(app, "send-money-done")
    must(app, "alert", button="ОК")
    app.wait_for(lambda s: s["top"] != "AlertController")


def to_agreements(app, shots_of_pages):
    """From a new install's welcome screen through the five introduction pages."""
    at(app, "Step0ViewController")
    app.wait_for(lambda s: not outlets(app)["btnNext"]["hidden"])
    if shots_of_pages:
        shoot(app, "welcome")
    must(app, "tap", outlet="btnNext")
    for page in range(5):
        at(app, "StepNextViewController")
        if shots_of_pages:
            shoot(app, "introduction-%d" % (page + 1))
        must(app, "tap", outlet="btnNext")
    at(app, "TermOfUse2ViewController")


def sign_in(app, shots_of_steps):
    """From the agreements, accepted now, to the main tabs with a new access code."""
    def step(name):
        if shots_of_steps:
            shoot(app, name)
    must(app, "tap", outlet="btnAgree")
    must(app, "tap", outlet="btnNext")
    at(app, "PreRegistrationViewController")
    step("sign-in")
    must(app, "tap", outlet="btnNext")
    at(app, "InputNumberViewController")
    step("phone-empty")
    must(app, "type", outlet="editPhoneNumber", text="9161234567")
    step("phone-typed")
    must(app, "tap", outlet="btnLogin")
    at(app, "InputCodeViewController")
    step("code")
    must(app, "type", outlet="editCode", text=sms_code(app, "CS_NEW_PASSWORD"))
    must(app, "tap", outlet="btnNext")
    at(app, "PassCodeViewController")
    step("access-code-new")
    for digit in "2580":
        must(app, "tap", outlet="btn" + digit)
    must(app, "advance", ms=400)
    step("access-code-confirm")
    for digit in "2580":
        must(app, "tap", outlet="btn" + digit)
    must(app, "advance", ms=400)
    app.wait_for(lambda s: s["top"] != "PassCodeViewController")


# The demo account: sign-in, the access code and the main tabs.
app = App(binary, ["--virtual-clock"], env=RUSSIAN)
try:
    to_agreements(app, True)
    shoot(app, "agreements")
    must(app, "tap", outlet="btnNext")
    at(app, "AlertController")
    shoot(app, "agreements-warning")
    must(app, "alert", button="ОК")
    sign_in(app, True)
    for index, name in enumerate(["cards", "services", "profile", "settings"]):
        must(app, "tab", index=index)
        if name == "profile":
            app.wait_for(lambda s: outlets(app)["surname"]["text"] != "—")
        shoot(app, "tab-" + name)
    must(app, "tab", index=0)
    payments(app)
    must(app, "tab", index=2)
    must(app, "tap", outlet="btnExit")
    at(app, "AlertController")
    shoot(app, "sign-out")
finally:
    app.close()

# A number without an account leads to registration.
app = App(binary, ["--virtual-clock"], env=RUSSIAN)
try:
    to_agreements(app, False)
    must(app, "tap", outlet="btnAgree")
    must(app, "tap", outlet="btnNext")
    at(app, "PreRegistrationViewController")
    must(app, "tap", outlet="btnNext")
    at(app, "InputNumberViewController")
    must(app, "type", outlet="editPhoneNumber", text="9035550011")
    must(app, "tap", outlet="btnLogin")
    at(app, "RegisterAccountViewController")
    shoot(app, "registration")
    for name, text in [("editName", "Анна"), ("editLastname", "Смирнова"), ("editMiddlename", "Олеговна"),
                       ("editEmail", "anna@example.ru"), ("editCode", sms_code(app, "CREATE_CS"))]:
        must(app, "type", outlet=name, text=text)
    shoot(app, "registration-filled")
    must(app, "tap", outlet="btnNext")
    at(app, "ConfirmRegistrationViewController")
    shoot(app, "registration-confirm")
finally:
    app.close()


def signed_in(app):
    """The demo user signed in on a new install, with access code 2580, on the cards list."""
    to_agreements(app, False)
    sign_in(app, False)
    at(app, "CardsViewController")


def table_rows(app, count=None):
    """Waits until the top screen's table has rows (`count` of them when given)."""
    deadline = time.time() + 15
    while time.time() < deadline:
        answer = app.send("outlets", table="tableView")
        rows = answer.get("rows") or []
        if rows and (count is None or len(rows) == count):
            return rows
        time.sleep(0.1)
    raise RuntimeError("the table never filled")


def sandbox_fault(app, fault=None):
    """Switches a sandbox fault on, or all of them off."""
    base = must(app, "sandbox")["url"]
    request = urllib.request.Request(base + "/sandbox/faults", method="POST" if fault else "DELETE",
                                     data=json.dumps(fault).encode() if fault else None,
                                     headers={"Content-Type": "application/json"})
    urllib.request.urlopen(request, timeout=10).read()


def chip_screens():
    """The cards list, a chip's overview, its history and filter, the empty list and the
    list that could not be loaded. This install has named the second chip (names stay
    on the device), so the list shows a user-given name beside product names."""
    store = tempfile.mkdtemp(prefix="murvo-shots-")
    with open(os.path.join(store, "settings.json"), "w") as f:
        json.dump({"CardNames": {"4601234567807": "Для бассейна"}}, f, ensure_ascii=False)
    app = App(binary, ["--virtual-clock"], store_dir=store)
    try:
        signed_in(app)
        table_rows(app, 4)
        shoot(app, "cards-list")
        must(app, "select", table="tableView", row=0)
        at(app, "CardInfoViewController")
        app.wait_for(lambda s: table_rows(app)[1]["outlets"]["labelTodayLimit"]["text"] != "-")
        shoot(app, "card-overview")
        must(app, "select", table="tableView", row=3)
        at(app, "OperationsViewController")
        table_rows(app)
        shoot(app, "history")
        must(app, "tap", outlet="btnFilter")
        at(app, "FilterViewController")
        shoot(app, "history-filter")
        must(app, "tap", outlet="btnNo")
        must(app, "back")
        must(app, "back")
        at(app, "CardsViewController")
        sandbox_fault(app, {"server": "api", "method": "GET", "path": "/cards", "status": 200, "body": []})
        must(app, "become")
        table_rows(app, 1)
        shoot(app, "cards-list-empty")
        sandbox_fault(app)
        sandbox_fault(app, {"server": "api", "method": "GET", "path": "/cards", "status": 200,
                            "body": {"errorType": 503, "errorMessage": "Сервис временно недоступен. Попробуйте позже."}})
        must(app, "become")
        app.wait_for(lambda s: not outlets(app)["errorText"]["hidden"])
        shoot(app, "cards-list-error")
        sandbox_fault(app)
    finally:
        app.close()
        shutil.rmtree(store, ignore_errors=True)


def chip_settings_screens():
    """The chip settings: the status tab and its block warning, the automatic top-up tab
    and its form in add and in edit mode, the limits tab."""
    app = App(binary, ["--virtual-clock"])
    try:
        signed_in(app)
        table_rows(app, 4)
        must(app, "select", table="tableView", row=0)
        at(app, "CardInfoViewController")
        must(app, "select", table="tableView", row=0)
        must(app, "advance", ms=0)
        at(app, "CardTabStatusViewController")
        table_rows(app, 4)
        shoot(app, "settings-status")
        must(app, "select", table="tableView", row=3)
        app.wait_for(lambda s: "alert" in s)
        shoot(app, "settings-block-alert")
        must(app, "alert", button="Отмена")
        must(app, "pagerTab", index=1)
        at(app, "CardTabAutoDepositesViewController")
        table_rows(app, 2)
        shoot(app, "settings-auto-deposits")
        must(app, "select", table="tableView", row=1)
        at(app, "AddDepositeViewController")
        table_rows(app)
        shoot(app, "auto-deposit-add")
        must(app, "back")
        at(app, "CardTabAutoDepositesViewController")
        # The tab loads again on its return: the rows take touches once it is back.
        app.wait_for(lambda s: not outlets(app)["tableView"]["hidden"])
        must(app, "swipeAction", table="tableView", row=0, action=0)
        at(app, "AddDepositeViewController")
        table_rows(app)
        shoot(app, "auto-deposit-edit")
        must(app, "back")
        must(app, "pagerTab", index=2)
        at(app, "CardTabLimitsViewController")
        app.wait_for(lambda s: outlets(app)["dayLimit"]["text"] != "0")
        shoot(app, "settings-limits")
    finally:
        app.close()


# Adding a chip: the entry screen, the scanner on the still-picture camera, the SMS code
# and the success alert. The camera shows a barcode it cannot read, so the scanner stays.
def add_chip(binary):
    pictures = tempfile.mkdtemp(prefix="murvo-camera-")
    write_ean13(os.path.join(pictures, "package.png"), "4600000000015", readable=False)
    app = App(binary, ["--virtual-clock", "--camera-images", pictures])
    try:
        signed_in(app)
        must(app, "select", table="tableView", row=len(table_rows(app)) - 1)
        at(app, "AddCard2ViewController")
        shoot(app, "add-chip-empty")
        must(app, "tap", outlet="imageMakeScan")
        at(app, "ScannerViewController")
        time.sleep(1)  # a few pictures from the camera
        shoot(app, "add-chip-scanner")
        must(app, "back")
        at(app, "AddCard2ViewController")
        must(app, "type", outlet="editBarCode", text="4600000000015")
        must(app, "type", outlet="editCardName", text="Браслет сына")
        shoot(app, "add-chip-filled")
        must(app, "tap", outlet="btnAdd")
        at(app, "ConfirmAddCardViewController")
        must(app, "type", outlet="editCode", text=sms_code(app, "CREATE_CARD"))
        shoot(app, "add-chip-code")
        must(app, "tap", outlet="btnConfirm")
        at(app, "AlertController")
        shoot(app, "add-chip-added")
        must(app, "alert", button="OK")
        at(app, "CardsViewController")
        app.wait_for(lambda s: "Браслет сына" in [r["outlets"].get("lblCardName", {}).get("text") for r in table_rows(app)])
        shoot(app, "add-chip-listed")
    finally:
        app.close()
        shutil.rmtree(pictures, ignore_errors=True)


chip_screens()
chip_settings_screens()
add_chip(binary)

print("\n".join(shots))
