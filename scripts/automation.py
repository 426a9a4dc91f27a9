"""A small client for the app's automation interface (murvo --automation FILE)."""
import json
import os
import socket
import subprocess
import tempfile
import time


class App:
    """Starts the app offscreen on a fresh store and talks to it line by line."""

    def __init__(self, binary, extra_args=(), env=None, store_dir=None):
        self.dir = store_dir or tempfile.mkdtemp(prefix="murvo-auto-")
        self.handshake = os.path.join(self.dir, "automation.json")
        if os.path.exists(self.handshake):
            os.remove(self.handshake)
        environment = dict(os.environ)
        environment.setdefault("QT_QPA_PLATFORM", "offscreen")
        environment.update(env or {})
        self.log = open(os.path.join(self.dir, "app.log"), "w")
        self.process = subprocess.Popen(
            [binary, "--automation", self.handshake, "--store", os.path.join(self.dir, "settings.json"), *extra_args],
            stdout=self.log, stderr=subprocess.STDOUT, env=environment)
        deadline = time.time() + 30
        while not os.path.exists(self.handshake):
            if self.process.poll() is not None or time.time() > deadline:
                raise RuntimeError("the app did not start; see " + self.log.name)
            time.sleep(0.05)
        with open(self.handshake) as f:
            info = json.load(f)
        self.token = info["token"]
        self.sock = socket.create_connection(("127.0.0.1", info["port"]))
        self.reader = self.sock.makefile("r", encoding="utf-8")

    def send(self, cmd, **fields):
        fields.update(cmd=cmd, token=self.token)
        self.sock.sendall((json.dumps(fields, ensure_ascii=False) + "\n").encode("utf-8"))
        return json.loads(self.reader.readline())

    def wait_for(self, predicate, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            state = self.send("window")
            if predicate(state):
                return state
            time.sleep(0.1)
        raise TimeoutError("the app never reached the expected state: " + json.dumps(state, ensure_ascii=False))

    def console(self):
        self.log.flush()
        with open(self.log.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def close(self):
        try:
            self.sock.close()
            self.log.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
