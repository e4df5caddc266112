"""tarvex-relay over loopback, spoken to by small protocol clients: pairing and forwarding, slow
readers, leaving, garbage, the connection cap, connections that never log in, and the robot
cameras. One case per run:
    python3 relay_test.py CASE"""
import os
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from relay_wire import (BAD_NAME, CONNECTED, FORMAT, FREE, FRAME, LOGGED_IN, LOGIN,  # noqa: E402
                        LOGIN_STATUS, LOGOUT, MAX_FRAME, MODE, NAME_TAKEN, PEER_FORMAT, PEER_FRAME, PEER_MODE, REQUEST,
                        REQUESTED, SEND_DESCRIPTION, Closed, Relay, message, pair)


def numbered(n, size):
    """A frame payload that says which one it is."""
    return struct.pack(">I", n) + bytes((n + k) & 0xFF for k in range(min(size, 64)))[: max(0, size - 4)].ljust(max(0, size - 4), b"\x5a")


def expect_frame(client, channel, payload):
    body = client.expect(PEER_FRAME)
    assert body[0] == channel, f"{client.name}: frame in channel {body[0]}, expected {channel}"
    assert body[1:] == payload, f"{client.name}: frame of {len(body) - 1} bytes differs"


def barrier(client, channel):
    """Everything the relay sent the client before this point is read before the answer to a drop
    of a free channel; returns the messages that came first."""
    client.drop(channel)
    before = []
    deadline = time.monotonic() + 10
    while True:
        kind, body = client.recv(deadline - time.monotonic())
        if kind == 0x83 and body == bytes([channel, 0, 0]):
            return before
        before.append((kind, body))


def test_exchange(relay):
    alice, bob = relay.client("alice"), relay.client("bob")
    # Each numbers the pairing in a channel of its own.
    pair(alice, 1, bob, 3)
    alice.format(1, b"jpeg 320x240 alice")
    alice.mode(1, 7)
    bob.format(3, b"")
    bob.mode(3, 0)
    assert bob.expect(PEER_FORMAT) == b"\x03jpeg 320x240 alice"
    assert bob.expect(PEER_MODE) == b"\x03\x07"
    assert alice.expect(PEER_FORMAT) == b"\x01"
    assert alice.expect(PEER_MODE) == b"\x01\x00"

    sizes = [0, 1, 20_000, MAX_FRAME]  # the largest frame a message may carry is still taken
    for n, size in enumerate(sizes):
        alice.frame(1, numbered(n, size))
        bob.frame(3, numbered(100 + n, size))
    for n, size in enumerate(sizes):
        expect_frame(bob, 3, numbered(n, size))
        expect_frame(alice, 1, numbered(100 + n, size))

    # The counters can be read while the relay runs.
    relay.wait_counts(lambda c: c.get(("forwarded", "alice", "bob")) == 4
                      and c.get(("forwarded", "bob", "alice")) == 4)
    counts = relay.stop(signal.SIGINT)
    assert counts[("forwarded", "alice", "bob")] == 4 and counts[("forwarded", "bob", "alice")] == 4, counts
    assert not any(k[0] in ("dropped", "unconnected") for k in counts), counts


def test_login(relay):
    carol = relay.client("carol")
    cases = [  # (name, expected code)
        ("carol", NAME_TAKEN),
        ("", BAD_NAME),
        ("x" * 33, BAD_NAME),
        (b"tab\there", BAD_NAME),
        (b"\xff\xfe", BAD_NAME),
        (b"\xc0\xaf", BAD_NAME),  # an overlong '/'
        (b"a\xc2\x85b", BAD_NAME),  # a control character of the second set (NEL)
        (b"\xed\xa0\x80", BAD_NAME),  # a surrogate
        ("x" * 32, LOGGED_IN),
        ("张三", LOGGED_IN),
        ("dave smith", LOGGED_IN),
    ]
    for name, code in cases:
        c = relay.client()
        got = c.login(name)
        assert got == code, f"login {name!r}: {got}, expected {code}"
        if code == BAD_NAME:  # a refused name leaves the connection free to try again
            assert c.login(f"retry{len(name)}") == LOGGED_IN
    # A second login on a logged-in connection changes nothing.
    assert carol.login("erin") == BAD_NAME
    assert relay.client().login("erin") == LOGGED_IN
    assert relay.client().login("carol") == NAME_TAKEN


def test_requests(relay):
    alice, bob, carol = relay.client("alice"), relay.client("bob"), relay.client("carol")
    pair(alice, 1, bob, 2)
    # Asking again for the peer one has: the state as it is.
    alice.request(1, "bob")
    alice.expect_state(1, CONNECTED, "bob")
    # Refused, the channel left as it was: oneself, a peer already in another channel, a bad name.
    for channel, peer, state, holder in [(2, "alice", FREE, ""), (3, "bob", FREE, ""),
                                         (1, "alice", CONNECTED, "bob"), (2, "x" * 33, FREE, "")]:
        alice.request(channel, peer)
        alice.expect_state(channel, state, holder)
    # A frame to a channel without a peer is lost and counted.
    alice.frame(3, b"nobody")
    # A new request in a connected channel ends that pairing first.
    alice.request(1, "carol")
    alice.expect_state(1, FREE)
    alice.expect_state(1, REQUESTED, "carol")
    bob.expect_state(2, FREE)
    # A request waits for a player who is not there yet.
    alice.request(2, "frank")
    alice.expect_state(2, REQUESTED, "frank")
    frank = relay.client("frank")
    frank.request(1, "alice")
    frank.expect_state(1, REQUESTED, "alice")
    frank.expect_state(1, CONNECTED, "alice")
    frank.expect_notice(1, SEND_DESCRIPTION)
    alice.expect_state(2, CONNECTED, "frank")
    alice.expect_notice(2, SEND_DESCRIPTION)
    frank.frame(1, b"hello")
    expect_frame(alice, 2, b"hello")
    # carol answers alice's request in channel 1 from her channel 3.
    carol.request(3, "alice")
    carol.expect_state(3, REQUESTED, "alice")
    carol.expect_state(3, CONNECTED, "alice")
    carol.expect_notice(3, SEND_DESCRIPTION)
    alice.expect_state(1, CONNECTED, "carol")
    alice.expect_notice(1, SEND_DESCRIPTION)
    alice.frame(1, b"to carol")
    alice.frame(2, b"to frank")
    expect_frame(carol, 3, b"to carol")
    expect_frame(frank, 1, b"to frank")
    counts = relay.stop()
    assert counts[("unconnected", "alice")] == 1, counts
    assert counts[("forwarded", "frank", "alice")] == 1, counts


def test_leaving(relay):
    """bob leaves alice by a drop, a logout or a disconnect: alice's channel is free again, bob's
    other requests are forgotten, and bob's name can log in again."""
    for n, how in enumerate(["drop", "logout", "disconnect"]):
        alice, bob = relay.client(f"alice{n}"), relay.client("bob")
        pair(alice, 2, bob, 1)
        bob.request(3, "carol")  # pending; a bob who leaves takes it with him
        bob.expect_state(3, REQUESTED, "carol")
        if how == "drop":
            bob.drop(1)
            bob.expect_state(1, FREE)
        elif how == "logout":
            bob.send(LOGOUT)
            bob.expect_closed()
        else:
            bob.close()
        alice.expect_state(2, FREE)
        alice.frame(2, b"into the void")
        if how == "drop":
            # Dropping a channel that is only requested frees it too.
            bob.drop(3)
            bob.expect_state(3, FREE)
            bob.send(LOGOUT)
            bob.expect_closed()
        # The name is free once its connection is gone.
        bob = relay.client()
        deadline = time.monotonic() + 10
        while (code := bob.login("bob")) == NAME_TAKEN and time.monotonic() < deadline:
            time.sleep(0.05)  # a close the relay has not read yet
        assert code == LOGGED_IN, code
        # The old pending request is gone: a carol asking for bob only waits.
        carol = relay.client("carol")
        carol.request(1, "bob")
        carol.expect_state(1, REQUESTED, "bob")
        assert barrier(carol, 2) == [], how
        for c in (alice, bob, carol):
            c.send(LOGOUT)
            c.expect_closed()
    counts = relay.stop()
    for n in range(3):
        assert counts[("unconnected", f"alice{n}")] == 1, counts


GARBAGE = [  # (what, logged in first, raw bytes)
    ("unknown type", True, message(0x09, b"\x01")),
    ("a relay's type", True, message(PEER_FRAME, b"\x01abc")),
    ("no type", True, struct.pack(">I", 0)),
    ("a length past the limit", True, struct.pack(">IB", MAX_FRAME + 3, FRAME) + b"\x01"),
    ("channel 0", True, message(FRAME, b"\x00abc")),
    ("channel 4", True, message(REQUEST, b"\x04bob")),
    ("no channel", True, message(FORMAT)),
    ("a mode of two bytes", True, message(MODE, b"\x01\x02\x03")),
    ("a drop with more", True, message(0x06, b"\x01\x01")),
    ("a logout with a body", True, message(LOGOUT, b"x")),
    ("a frame before the login", False, message(FRAME, b"\x01abc")),
    ("a request before the login", False, message(REQUEST, b"\x01bob")),
]


def test_garbage(relay):
    alice, bob = relay.client("alice"), relay.client("bob")
    pair(alice, 1, bob, 1)
    for n, (what, login, raw) in enumerate(GARBAGE):
        g = relay.client(f"g{n}" if login else None)
        if login:
            # Paired with carol, so its leaving must reach her too.
            carol = relay.client(f"carol{n}")
            pair(g, 2, carol, 3)
        g.sock.sendall(raw)
        assert g.expect_closed() == [], what
        if login:
            carol.expect_state(3, FREE)
        # The pair next door never noticed.
        alice.frame(1, numbered(n, 300))
        bob.frame(1, numbered(n, 300))
        expect_frame(bob, 1, numbered(n, 300))
        expect_frame(alice, 1, numbered(n, 300))
    # A whole message over the limit: the relay stops at its length and never reads the rest.
    g = relay.client("big")
    try:
        g.frame(1, b"\0" * (MAX_FRAME + 1))
    except (BrokenPipeError, ConnectionResetError):
        pass
    g.expect_closed()
    alice.frame(1, b"still here")
    expect_frame(bob, 1, b"still here")
    counts = relay.stop()
    assert counts[("forwarded", "alice", "bob")] == len(GARBAGE) + 1, counts


def test_slow_reader(relay):
    """bob stops reading while alice sends him 5,000 frames of 20 kB: bob loses frames, the relay's
    memory stays bounded, and alice keeps working with carol meanwhile."""
    alice, bob, carol = relay.client("alice"), relay.client("bob"), relay.client("carol")
    pair(alice, 1, bob, 1)
    pair(alice, 2, carol, 1)
    start_rss = relay.rss_kb()
    peak_rss = start_rss
    total = 5000
    for n in range(total):
        alice.frame(1, numbered(n, 20_000))
        if n % 250 == 0:
            peak_rss = max(peak_rss, relay.rss_kb())
            # Both ways with carol, while bob's queue is full.
            carol.frame(1, numbered(n, 100))
            expect_frame(alice, 2, numbered(n, 100))
            alice.frame(2, numbered(n, 100))
            expect_frame(carol, 1, numbered(n, 100))
    peak_rss = max(peak_rss, relay.rss_kb())
    # Everything alice sent has been read by the relay once carol's answer to the last is back.
    carol.frame(1, b"last")
    expect_frame(alice, 2, b"last")
    peak_rss = max(peak_rss, relay.rss_kb())
    grown_mb = (peak_rss - start_rss) / 1024
    print(f"relay VmRSS {start_rss} kB at start, peak {peak_rss} kB ({grown_mb:.1f} MB more) "
          f"after {total * 20_000 // 1_000_000} MB for a reader that does not read")
    # A queue that kept everything would have grown by about 100 MB less what the sockets hold.
    assert grown_mb < 40, f"the relay grew by {grown_mb:.1f} MB"

    # bob reads again: the newest frames, in order, the last one among them.
    got = []
    while not got or got[-1] != total - 1:
        body = bob.expect(PEER_FRAME)
        assert body[0] == 1
        got.append(struct.unpack_from(">I", body, 1)[0])
        assert body[1:] == numbered(got[-1], 20_000)
    assert got == sorted(got) and len(set(got)) == len(got), "frames out of order"
    assert len(got) < total, "no frame was dropped"
    print(f"bob got {len(got)} of {total} frames")
    counts = relay.stop()
    assert counts[("forwarded", "alice", "bob")] == len(got), counts
    assert counts[("dropped", "alice", "bob")] == total - len(got), counts


def test_connection_cap(relay):
    clients = [relay.client(f"p{n}") for n in range(3)]
    extra = relay.client()
    extra.sock.sendall(message(LOGIN, b"p3"))
    assert extra.expect_closed() == [], "a connection past the cap was served"
    # One leaves, and there is room again as soon as the relay has seen it go.
    clients.pop().close()
    deadline = time.monotonic() + 10
    while True:
        try:
            late = relay.client()
            assert late.login("p3") == LOGGED_IN
            break
        except (Closed, ConnectionResetError):
            assert time.monotonic() < deadline, "no room after a client left"
            time.sleep(0.05)
    pair(clients[0], 1, late, 1)
    late.frame(1, b"in")
    expect_frame(clients[0], 1, b"in")


def loiterer(relay, name):
    """A connection that sends the first two bytes of a login and waits."""
    c = relay.client()
    c.sock.sendall(message(LOGIN, name.encode())[:2])
    return c


def closes_before_login(relay):
    """The relay's log of the connections it closed before their login: {connection id: reason}."""
    return {int(m.group(1)): m.group(2) for m in
            re.finditer(r"^tarvex-relay: connection (\d+) closed: (.*)$", relay.stderr(), re.M)}


def test_crowd(relay):
    """More connections than places, each sending two bytes and waiting: every newcomer takes the
    place of the one that has waited longest for its login, so players still log in and pair. A
    logged-in player is never closed to make room: once players hold every place, a newcomer is
    refused."""
    places = 64  # the default --max-connections
    crowd = [loiterer(relay, f"idle{n}") for n in range(places + 6)]
    alice, bob = relay.client("alice"), relay.client("bob")
    pair(alice, 1, bob, 2)
    # The first to come were the first to go; the next in line is still served.
    gone = len(crowd) + 2 - places
    for c in crowd[:gone]:
        assert c.expect_closed() == []
    survivor = crowd[gone]
    survivor.sock.sendall(message(LOGIN, f"idle{gone}".encode())[2:])
    assert survivor.expect(LOGIN_STATUS) == bytes([LOGGED_IN])
    # Players take the places the rest of the crowd holds ...
    players = [alice, bob, survivor] + [relay.client(f"p{n}") for n in range(places - 3)]
    for c in crowd[gone + 1:]:
        assert c.expect_closed() == []
    # ... and then a newcomer finds no place it may take.
    extra = loiterer(relay, "extra")
    assert extra.expect_closed() == [], "a connection past the cap was served"
    alice.frame(1, b"still here")
    expect_frame(bob, 2, b"still here")
    log = relay.stderr()
    assert "refused a connection" in log, log
    # Every close made room for a newcomer, and none of them was of a logged-in player.
    closes = closes_before_login(relay)
    newcomers = len(crowd) + len(players) - 1  # the survivor came with the crowd
    assert len(closes) == newcomers - places, closes
    assert all(r.startswith("made room for a newcomer") for r in closes.values()), closes
    assert log.count(" closed: ") == len(closes), log


def test_deadlines(relay):
    """With --login-seconds 3 --idle-seconds 1: a connection that sends nothing, or two bytes, is
    closed after a second of quiet, one that keeps trying bad names after three seconds. One that
    logs in, even a few bytes at a time, may then be quiet for longer than both. The relay sleeps
    between the deadlines."""
    login_s, idle_s = 3, 1
    start, wakeups, cpu = time.monotonic(), relay.wakeups(), relay.cpu_seconds()
    # The relay numbers its connections from 1 in the order they come.
    silent, two_bytes, trier = relay.client(), loiterer(relay, "never"), relay.client()
    quiet, slow = relay.client("quiet"), relay.client()
    quiet_reason = f"nothing received for {idle_s} s before a login"
    expected = {1: (silent, quiet_reason, idle_s), 2: (two_bytes, quiet_reason, idle_s),
                3: (trier, f"no login within {login_s} s", login_s)}
    # slow's login comes in three parts, each within the quiet allowed, all of them in more.
    login = message(LOGIN, b"slow")
    parts = [(0.0, login[:2]), (0.6 * idle_s, login[2:5]), (1.2 * idle_s, login[5:])]
    watched = {c.sock: n for n, (c, _, _) in expected.items()}
    closed_at = {}
    next_try = 0.0
    while watched:
        t = time.monotonic() - start
        assert t < login_s + 5, f"still open after {t:.1f} s: {sorted(watched.values())}"
        if parts and t >= parts[0][0]:
            slow.sock.sendall(parts.pop(0)[1])
            if not parts:
                assert slow.expect(LOGIN_STATUS) == bytes([LOGGED_IN])
                slow.name = "slow"
        if trier.sock in watched and t >= next_try:
            try:
                trier.send(LOGIN, b"")  # answered with BAD_NAME, which is read and left below
            except OSError:
                pass
            next_try = t + 0.3 * idle_s
        for sock in select.select(list(watched), [], [], 0.05)[0]:
            try:
                data = sock.recv(4096)
            except ConnectionResetError:
                data = b""
            if not data:
                closed_at[watched.pop(sock)] = time.monotonic() - start
    closes = closes_before_login(relay)
    for n, (_, reason, limit) in expected.items():
        assert closes.get(n) == reason, (n, closes)
        # Never before its time, and not much after it.
        assert limit <= closed_at[n] < limit + 2, (n, closed_at[n])
    assert set(closes) == set(expected), closes
    # The two logged-in ones have been quiet past both limits by now and are still served.
    pair(quiet, 1, slow, 2)
    slow.frame(2, b"awake")
    expect_frame(quiet, 1, b"awake")
    # The relay woke for the messages, the three deadlines and the stats file once a second; a
    # relay that polled, or spun on a passed deadline, would show hundreds.
    woke, used = relay.wakeups() - wakeups, relay.cpu_seconds() - cpu
    print(f"relay: {woke} wake-ups and {used * 1000:.1f} ms of CPU in {time.monotonic() - start:.1f} s")
    assert woke < 100 and used < 0.5, (woke, used)


def is_jpeg(data):
    return data[:2] == b"\xff\xd8" and data[-2:] == b"\xff\xd9"


def decode(frames, directory):
    """Width, height and the pixel difference of the first and last frame, decoded by ImageMagick."""
    paths = []
    for n, data in enumerate(frames):
        paths.append(os.path.join(directory, f"{n}.jpg"))
        with open(paths[-1], "wb") as f:
            f.write(data)
    size = subprocess.run(["convert", paths[0], "-format", "%w %h", "info:"], check=True,
                          capture_output=True, text=True).stdout.split()
    # compare writes the metric to standard error and exits 1 when the pictures differ.
    diff = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", paths[0], paths[-1], "null:"],
                          capture_output=True, text=True)
    return int(size[0]), int(size[1]), float(diff.stderr.split()[0])


def next_control(client, frames):
    """The next message that is not a frame; the frames before it are added to frames."""
    deadline = time.monotonic() + 10
    while True:
        kind, body = client.recv(deadline - time.monotonic())
        if kind != PEER_FRAME:
            return kind, body
        frames.append(body)


def test_robot(relay):
    alice, carol = relay.client("alice"), relay.client("carol")
    # A name nobody has logged in with: the robot answers at once.
    alice.request(2, "robbie")
    alice.expect_state(2, REQUESTED, "robbie")
    alice.expect_state(2, CONNECTED, "robbie")
    alice.expect_notice(2, SEND_DESCRIPTION)
    assert alice.expect(PEER_FORMAT)[0] == 2
    started = time.monotonic()
    alice.format(2, b"alice's camera")
    for n in range(7):
        alice.frame(2, numbered(n, 3000))
    # A logged-in player is never played by a robot: that request waits.
    frames = []
    alice.request(3, "carol")
    assert next_control(alice, frames) == (0x83, b"\x03\x00\x01carol")
    alice.drop(1)
    assert next_control(alice, frames) == (0x83, b"\x01\x00\x00"), "alice's request to carol was answered"

    while len(frames) < 11:
        frames.append(alice.expect(PEER_FRAME))
    elapsed = time.monotonic() - started
    assert all(body[0] == 2 for body in frames), "a robot frame in the wrong channel"
    frames = [body[1:] for body in frames]
    # Ten intervals of 200 ms from the first frame: never faster; slower only on a loaded machine.
    assert 1.6 < elapsed < 6.0, f"11 frames in {elapsed:.2f} s"
    for data in frames:
        assert is_jpeg(data) and 500 < len(data) < 20_000, (len(data), data[:4], data[-4:])
    print(f"robot frames: {len(frames)} in {elapsed:.2f} s, {min(map(len, frames))}.."
          f"{max(map(len, frames))} bytes")
    if shutil.which("convert") and shutil.which("compare"):
        with tempfile.TemporaryDirectory() as directory:
            width, height, changed = decode(frames[:6], directory)
        assert (width, height) == (160, 120), (width, height)
        assert changed > 100, f"only {changed} pixels moved between frames 0 and 5"
    else:
        print("ImageMagick is missing: the frames were checked by their markers and size only")

    # After the drop no robot frame comes any more.
    alice.drop(2)
    robot_frames = []
    assert next_control(alice, robot_frames) == (0x83, bytes([2, 0, 0]))
    frames += [body[1:] for body in robot_frames]
    assert barrier(alice, 1) == []
    # carol's own robot is a different camera with the same name.
    carol.request(1, "robbie")
    carol.expect_state(1, REQUESTED, "robbie")
    carol.expect_state(1, CONNECTED, "robbie")
    carol.expect_notice(1, SEND_DESCRIPTION)
    carol.expect(PEER_FORMAT)
    carol.frame(1, b"x")
    assert is_jpeg(carol.expect(PEER_FRAME)[1:])
    carol.send(LOGOUT)
    carol.expect_closed()
    counts = relay.stop()
    assert counts[("robot received", "robbie", "alice")] == 7, counts
    assert counts[("robot sent", "robbie", "alice")] == len(frames), (counts, len(frames))
    assert counts[("robot received", "robbie", "carol")] == 1, counts


CASES = {
    "exchange": (test_exchange, ()),
    "login": (test_login, ()),
    "requests": (test_requests, ()),
    "leaving": (test_leaving, ()),
    "garbage": (test_garbage, ()),
    "slow_reader": (test_slow_reader, ()),
    "connection_cap": (test_connection_cap, ("--max-connections", "3")),
    "crowd": (test_crowd, ()),
    "deadlines": (test_deadlines, ("--login-seconds", "3", "--idle-seconds", "1")),
    "robot": (test_robot, ("--robot-cameras",)),
}


def main(names):
    for name in names or CASES:
        test, args = CASES[name]
        relay = Relay(*args, leaks="--robot-cameras" not in args)
        try:
            test(relay)
        except BaseException:
            print(relay.stderr(), file=sys.stderr)
            raise
        finally:
            relay.kill()
        print(f"{name}: ok")


if __name__ == "__main__":
    main(sys.argv[1:])
