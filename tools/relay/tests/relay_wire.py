"""The relay's protocol from the client's side, and the relay as a process, for the tests and the
benchmark: every message is a big-endian u32 length (type and body), a u8 type and the body."""
import os
import re
import signal
import socket
import struct
import subprocess
import tempfile
import time

BIN = os.environ.get("TARVEX_BIN", os.path.join(os.path.dirname(__file__), "../../../build/bin"))

LOGIN, REQUEST, FORMAT, MODE, FRAME, DROP, LOGOUT = range(1, 8)
LOGIN_STATUS, NOTICE, STATE, PEER_FORMAT, PEER_MODE, PEER_FRAME = range(0x81, 0x87)
LOGGED_IN, NAME_TAKEN, BAD_NAME = 2, 3, 4
FREE, REQUESTED, CONNECTED = 0, 1, 12
SEND_DESCRIPTION = 14
MAX_FRAME = 256 * 1024


def message(kind, body=b""):
    return struct.pack(">IB", len(body) + 1, kind) + body


def name_bytes(name):
    return name if isinstance(name, bytes) else name.encode()


class Closed(Exception):
    """The relay closed the connection."""


class Client:
    def __init__(self, port, name=None):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buffer = bytearray()
        self.name = name
        if name is not None:
            code = self.login(name)
            assert code == LOGGED_IN, f"login {name}: code {code}"

    def send(self, kind, body=b""):
        self.sock.sendall(message(kind, body))

    def login(self, name):
        self.send(LOGIN, name_bytes(name))
        code = self.expect(LOGIN_STATUS)[0]
        if code == LOGGED_IN:
            self.name = name
        return code

    def request(self, channel, peer):
        self.send(REQUEST, bytes([channel]) + name_bytes(peer))

    def frame(self, channel, payload):
        self.send(FRAME, bytes([channel]) + payload)

    def format(self, channel, payload):
        self.send(FORMAT, bytes([channel]) + payload)

    def mode(self, channel, mode):
        self.send(MODE, bytes([channel, mode]))

    def drop(self, channel):
        self.send(DROP, bytes([channel]))

    def _fill(self, deadline):
        left = deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError("nothing from the relay in time")
        self.sock.settimeout(left)
        try:
            chunk = self.sock.recv(1 << 20)
        except socket.timeout:
            raise TimeoutError("nothing from the relay in time") from None
        except ConnectionResetError:
            chunk = b""
        if not chunk:
            raise Closed()
        self.buffer += chunk

    def recv(self, timeout=10.0):
        """The next message as (type, body); Closed when the relay closed the connection."""
        deadline = time.monotonic() + timeout
        while len(self.buffer) < 4 or len(self.buffer) < 4 + struct.unpack_from(">I", self.buffer)[0]:
            self._fill(deadline)
        length = struct.unpack_from(">I", self.buffer)[0]
        kind, body = self.buffer[4], bytes(self.buffer[5:4 + length])
        del self.buffer[:4 + length]
        return kind, body

    def expect(self, kind, timeout=10.0):
        got, body = self.recv(timeout)
        assert got == kind, f"{self.name}: expected type {kind:#x}, got {got:#x} {body[:40]!r}"
        return body

    def expect_state(self, channel, state, peer=""):
        body = self.expect(STATE)
        got = (body[0], struct.unpack_from(">H", body, 1)[0], body[3:].decode())
        assert got == (channel, state, peer), f"{self.name}: state {got}, expected {(channel, state, peer)}"

    def expect_notice(self, channel, code):
        body = self.expect(NOTICE)
        assert tuple(body) == (channel, code), f"{self.name}: notice {tuple(body)}"

    def expect_closed(self, timeout=10.0):
        """Reads until the relay closes the connection; what came before is returned."""
        got = []
        try:
            while True:
                got.append(self.recv(timeout))
        except Closed:
            return got

    def close(self):
        self.sock.close()


def pair(first, first_channel, second, second_channel):
    """Two logged-in clients ask for each other and read the answers up to the notices."""
    first.request(first_channel, second.name)
    first.expect_state(first_channel, REQUESTED, second.name)
    second.request(second_channel, first.name)
    second.expect_state(second_channel, REQUESTED, first.name)
    second.expect_state(second_channel, CONNECTED, first.name)
    second.expect_notice(second_channel, SEND_DESCRIPTION)
    first.expect_state(first_channel, CONNECTED, second.name)
    first.expect_notice(first_channel, SEND_DESCRIPTION)


REPORT_LINE = re.compile(
    r"^(?:forwarded (?P<fs>.+) -> (?P<fr>.+) (?P<fn>\d+)"
    r"|dropped (?P<ds>.+) -> (?P<dr>.+) (?P<dn>\d+)"
    r"|dropped (?P<us>.+) unconnected (?P<un>\d+)"
    r"|robot (?P<rs>.+) sent (?P<rsn>\d+) to (?P<rsp>.+)"
    r"|robot (?P<ld>.+) dropped (?P<ldn>\d+) for (?P<ldp>.+)"
    r"|robot (?P<rr>.+) received (?P<rrn>\d+) from (?P<rrp>.+)"
    r"|total .*)$")


def parse_report(text):
    """The counter lines as a dict keyed like ('forwarded', 'alice', 'bob')."""
    counts = {}
    for line in text.splitlines():
        m = REPORT_LINE.match(line)
        if not m or line.startswith("total "):
            continue
        g = m.groupdict()
        if g["fs"] is not None:
            counts[("forwarded", g["fs"], g["fr"])] = int(g["fn"])
        elif g["ds"] is not None:
            counts[("dropped", g["ds"], g["dr"])] = int(g["dn"])
        elif g["us"] is not None:
            counts[("unconnected", g["us"])] = int(g["un"])
        elif g["rs"] is not None:
            counts[("robot sent", g["rs"], g["rsp"])] = int(g["rsn"])
        elif g["ld"] is not None:
            counts[("robot dropped", g["ld"], g["ldp"])] = int(g["ldn"])
        else:
            counts[("robot received", g["rr"], g["rrp"])] = int(g["rrn"])
    return counts


class Relay:
    """tarvex-relay on a free loopback port, its standard error in a file, its stats file beside."""

    def __init__(self, *args, leaks=True):
        self.dir = tempfile.TemporaryDirectory(prefix="tarvex-relay-test-")
        self.stats = os.path.join(self.dir.name, "stats")
        self.log_path = os.path.join(self.dir.name, "stderr")
        env = dict(os.environ)
        # Under AddressSanitizer the freed frames would sit in its quarantine and look like the
        # relay's own memory; Qt's font machinery keeps allocations to the end on purpose.
        asan = [o for o in env.get("ASAN_OPTIONS", "").split(":") if o]
        asan.append("quarantine_size_mb=4")
        if not leaks:
            asan.append("detect_leaks=0")
        env["ASAN_OPTIONS"] = ":".join(asan)
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen([os.path.join(BIN, "tarvex-relay"), "--port", "0",
                                      "--stats", self.stats, *args],
                                     stdout=subprocess.DEVNULL, stderr=self.log, env=env)
        self.port = None
        deadline = time.monotonic() + 30
        while self.port is None:
            m = re.search(r"listening on [\d.]+:(\d+)", self.stderr())
            if m:
                self.port = int(m.group(1))
            elif self.proc.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the relay did not start:\n" + self.stderr())
            else:
                time.sleep(0.02)

    def stderr(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def client(self, name=None):
        return Client(self.port, name)

    def _status(self, field):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        raise RuntimeError(f"no {field}")

    def rss_kb(self):
        return self._status("VmRSS")

    def wakeups(self):
        """How often the relay's thread has gone to sleep and woken so far."""
        return self._status("voluntary_ctxt_switches")

    def cpu_seconds(self):
        """CPU time of the relay so far, to the nanosecond (the scheduler's own account)."""
        with open(f"/proc/{self.proc.pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9

    def wait_counts(self, test, timeout=15.0):
        """Polls the stats file (rewritten every second) until test(counts) holds; the counts."""
        deadline = time.monotonic() + timeout
        counts = {}
        while time.monotonic() < deadline:
            try:
                with open(self.stats) as f:
                    counts = parse_report(f.read())
            except FileNotFoundError:
                pass
            if test(counts):
                return counts
            time.sleep(0.1)
        raise AssertionError(f"the stats never came right: {counts}")

    def stop(self, sig=signal.SIGTERM):
        """Ends the relay with sig; the counters of its report at exit."""
        self.proc.send_signal(sig)
        code = self.proc.wait(timeout=30)
        self.log.close()
        text = self.stderr()
        assert code == 0, f"the relay ended with {code}:\n{text}"
        assert "total forwarded" in text, f"no report at exit:\n{text}"
        return parse_report(text)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.log.close()
        self.dir.cleanup()
