"""The profile and settings tabs of the running app against the sandbox: the profile's
name and phone, sign-out back to the welcome screen, and a new account signed in on the
same device that must choose its own access code; the settings tab's version and change
of the access code."""
import sys
import unittest

from journey_steps import SandboxJourney, binaries

BINARY, SANDBOX = binaries()


class SettingsTabs(SandboxJourney):
    binary = BINARY
    sandbox_binary = SANDBOX
    # A Russian device: the app formats amounts with the locale its environment names.
    app_env = {"LC_ALL": "ru_RU.UTF-8", "LANG": "ru_RU.UTF-8"}

    def test_sign_out_and_another_number(self):
        app = self.start()
        self.sign_in(app)
        self.choose_code(app, "2580")

        # The settings: the version, and a new access code laid over the tabs.
        self.ok(app, "tab", index=3)
        self.wait_top(app, "SettingsViewController")
        self.assertTrue(self.outlets(app)["lblVersion"]["text"])
        self.ok(app, "tap", outlet="btnChange")
        self.wait_top(app, "PassCodeViewController")
        self.type_code(app, "2580")  # the current code first
        self.type_code(app, "1470")
        self.type_code(app, "1470")
        self.wait_top(app, "SettingsViewController")

        # The profile shows the account's name and phone.
        self.ok(app, "tab", index=2)
        self.wait_top(app, "ProfileViewController")
        app.wait_for(lambda s: self.outlets(app)["surname"]["text"] == "Иванова")
        self.assertEqual(self.outlets(app)["tel"]["text"], "+79161234567")

        # Sign-out, after the question.
        self.ok(app, "tap", outlet="btnExit")
        state = self.wait_top(app, "AlertController")
        self.assertEqual(state["alert"]["title"], "Вы действительно хотите выйти из учётной записи?")
        self.ok(app, "alert", button="Выйти")
        state = self.wait_top(app, "Step0ViewController")
        self.assertEqual(state["root"], "NavigationController")
        self.assertIsNone(self.stored("done"))
        self.assertEqual(self.stored("AccessToken"), "")
        self.wait_events("btn click", {"acc info logout", "global settings change pin"})

        # Another number: registration, then its own new access code.
        self.to_phone_number(app)
        self.ok(app, "type", outlet="editPhoneNumber", text="9035550011")
        self.ok(app, "tap", outlet="btnLogin")
        self.wait_top(app, "RegisterAccountViewController")
        for name, text in [("editName", "Олег"), ("editLastname", "Смирнов"), ("editMiddlename", "Петрович"),
                           ("editEmail", "oleg@example.ru"), ("editCode", self.sms_code("CREATE_CS"))]:
            self.ok(app, "type", outlet=name, text=text)
        self.ok(app, "tap", outlet="btnNext")
        self.wait_top(app, "ConfirmRegistrationViewController")
        self.ok(app, "tap", outlet="btnNext")
        state = self.wait_top(app, "PassCodeViewController")
        self.assertEqual(state["root"], "MyUITabBarController")
        self.choose_code(app, "3690")
        self.ok(app, "tab", index=2)
        app.wait_for(lambda s: self.outlets(app)["surname"]["text"] == "Смирнов")
        self.assertEqual(self.outlets(app)["tel"]["text"], "+79035550011")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
