"""Two real clients with synthetic cameras at one tablesim table (robots in the other two seats),
their video through a real tarvex-relay whose robot cameras play the robots. Each client logs in
to the relay, has a connected channel for every other player under that player's login name, and
draws frames in that player's view: the robots' at their full five a second, the other client's at
the send rate limit. The relay's counters show the limit from the sender's side: the frame sent
when the peer asked for the stream, three frames, then one in 21 of what the camera captured."""
import os
import re
import subprocess
import time

from tarvex_e2e import BIN, Run, check, main
import table_play as tp

SETTLE = 12.0  # seconds of video before the counts are compared


class Relay:
    def __init__(self, run):
        self.stats = os.path.join(run.dir, "relay-stats.txt")
        self.log = open(os.path.join(run.dir, "relay.log"), "w+")
        self.proc = subprocess.Popen([os.path.join(BIN, "tarvex-relay"), "--port", "0", "--robot-cameras",
                                      "--stats", self.stats],
                                     stdout=self.log, stderr=subprocess.STDOUT, env=run.env())
        run.procs.append(self.proc)
        deadline = time.time() + 20
        while time.time() < deadline:
            with open(self.log.name) as f:
                m = re.search(r"listening on [\d.]+:(\d+)", f.read())
            if m:
                self.port = int(m.group(1))
                return
            check(self.proc.poll() is None, "the relay ended: " + open(self.log.name).read())
            time.sleep(0.05)
        raise AssertionError("the relay never said where it listens")

    def counters(self):
        """forwarded[(from, to)], and robot frames received from each player."""
        forwarded, received = {}, {}
        with open(self.stats, encoding="utf-8") as f:
            for line in f:
                w = line.split()
                if w[0] == "forwarded":
                    forwarded[(w[1], w[3])] = int(w[4])
                elif w[0] == "robot" and w[2] == "received":
                    received[(w[5], w[1])] = int(w[3])
        return forwarded, received


class Seat:
    def __init__(self, run, user, port, relay):
        self.run = run
        self.user = user
        self.input = tp.Player(run, clicks=True)
        env = self.input.env()
        env.update({"TARVEX_CAMERA": "synthetic", "TARVEX_VIDEO_RELAY": "127.0.0.1:%d" % relay.port})
        self.client = tp.private_client(run)
        self.lobby = run.lobby("--host", "127.0.0.1", "--port", str(port), "--user", user,
                               extra_env=env, client=self.client)

    def snap(self):
        """A snapshot written now: video events alone do not write one, a pointer move does."""
        old = self.run.snapshot()
        try:
            self.input.say("move 2 2")
        except OSError:  # the client has not opened its input yet
            return old
        deadline = time.time() + 5
        while time.time() < deadline:
            s = self.run.snapshot()
            if s is not None and (old is None or s["seq"] > old["seq"]):
                return s
            time.sleep(0.02)
        raise AssertionError("%s wrote no snapshot after a pointer move" % self.user)

    def wait(self, test, what, timeout):
        deadline = time.time() + timeout
        s = None
        while time.time() < deadline:
            s = self.snap()
            try:
                if s is not None and test(s):
                    return s
            except (KeyError, IndexError, TypeError):
                pass
            time.sleep(0.2)
        raise AssertionError("%s never showed %s; last: %s" % (self.user, what, s and s.get("video")))

    def names(self, s):
        """Login names by view."""
        return [p["Name"] for p in s["players"]]


def all_connected(s):
    v = s["video"]
    names = [p["Name"] for p in s["players"]]
    return (v["VideoLoggedIn"] and v["LocalVideoAvailable"] and s["net"]["SeatedCount"] == 3 and
            all(names[1:]) and
            sorted(ch["UserID"] for ch in v["channels"]) == sorted(names[1:]) and
            all(ch["PeerState"] == 12 for ch in v["channels"]))


def sent_by_limit(captured):
    """What the limit lets through of `captured` frames: three, then one in 21."""
    return captured if captured <= 3 else 3 + (captured - 3) // 21


def click_element(seat, s, family, index):
    e = s["elements"][family][index]
    seat.input.say("click %d %d" % (e["left"] + e["width"] / 2, e["top"] + e["height"] / 2))


def tools(run, seat, client):
    """Closing a view stops its pictures and its reopen icon brings them back; a photo of the
    local camera and of each view is a BMP an image library opens."""
    s = seat.snap()
    view = 1
    click_element(seat, s, "ImCmd", 4 * view)  # close view 1
    s = seat.wait(lambda s: s["video"]["VideoBlocked"][view - 1], "view 1 closed", 10)
    time.sleep(0.5)
    closed = seat.snap()["video"]["FramesDrawn"][view]
    time.sleep(2.0)
    check(seat.snap()["video"]["FramesDrawn"][view] == closed, "a closed view went on drawing")
    click_element(seat, s, "ImgShow", view)
    seat.wait(lambda s: s["video"]["FramesDrawn"][view] > closed + 3, "view 1 drawn again", 10)

    photos = os.path.join(os.path.dirname(client), "photo")
    for v in range(4):
        # One photo a second: two in one second would share a name.
        click_element(seat, seat.snap(), "ImCmd", 4 * v + 2)
        time.sleep(1.1)
    deadline = time.time() + 10
    while time.time() < deadline and len(os.listdir(photos) if os.path.isdir(photos) else []) < 4:
        time.sleep(0.2)
    files = sorted(os.listdir(photos))
    check(len(files) == 4 and all(f.endswith(".bmp") for f in files), files)
    for f in files:
        path = os.path.join(photos, f)
        with open(path, "rb") as b:
            check(b.read(2) == b"BM", "%s is no BMP" % f)
        out = subprocess.run(["identify", path], capture_output=True, text=True)
        check(out.returncode == 0 and "BMP" in out.stdout and "160x120" in out.stdout,
              "an image library cannot open %s: %s%s" % (f, out.stdout, out.stderr))


def two_clients(run):
    other = Run("video-bob")
    try:
        relay = Relay(run)
        sim = tp.Tablesim(run, "--robot-wait", "2", "--robot-think", "400", "--turn-seconds", "15",
                          "--seed", "9")
        seats = [Seat(run, "alice", sim.port, relay), Seat(other, "bob", sim.port, relay)]
        # The moment each client's channel of the other connected, and what it had captured then
        # (at most: the snapshot is read after the channel connected).
        start = {}
        for seat in seats:
            s = seat.wait(all_connected, "every channel connected", 60)
            start[seat.user] = s["video"]["FramesCaptured"]
        time.sleep(SETTLE)
        first = {seat.user: seat.snap() for seat in seats}
        # The stats file is rewritten every second: wait for one written after the snapshots.
        time.sleep(2.5)
        forwarded, received = relay.counters()
        last = {seat.user: seat.snap() for seat in seats}

        for seat in seats:
            s = first[seat.user]
            names = seat.names(s)
            peer = "bob" if seat.user == "alice" else "alice"
            drawn = s["video"]["FramesDrawn"]
            for view in (1, 2, 3):
                if names[view] == peer:
                    # The other client's frames at the limit: the first four in a burst, then one
                    # every four seconds or so.
                    most = 2 + sent_by_limit(last[peer]["video"]["FramesCaptured"])
                    check(3 <= drawn[view] <= most,
                          "%s drew %d frames of %s in view %d (at most %d)" % (seat.user, drawn[view], peer, view, most))
                else:
                    # A robot's camera at five frames a second.
                    check(drawn[view] >= 3 * SETTLE,
                          "%s drew only %d frames of robot %s in view %d" % (seat.user, drawn[view], names[view], view))
            check(drawn[0] == 0, "%s drew in its own zoom window: %s" % (seat.user, drawn))
            check(s["video"]["FramesCaptured"] >= 4 * SETTLE,
                  "%s captured only %d frames" % (seat.user, s["video"]["FramesCaptured"]))

            # From the sender's side, every peer in state 12 is held to the limit.
            sender = seat.user
            before = first[sender]["video"]["FramesCaptured"] - start[sender]
            after = last[sender]["video"]["FramesCaptured"]
            robots = [n for n in names[1:] if n != peer]
            for to, got in [(peer, forwarded.get((sender, peer), 0))] + \
                           [(r, received.get((sender, r), 0)) for r in robots]:
                # Perhaps one frame when the peer asked for the stream, then the limit.
                check(sent_by_limit(before) <= got <= 1 + sent_by_limit(after),
                      "%s -> %s: %d frames through the relay; captured %d since connected, %d in all"
                      % (sender, to, got, before, after))
        # The two clients were each other's peers, the robots everyone else's.
        check(("alice", "bob") in forwarded and ("bob", "alice") in forwarded, forwarded)
        tools(run, seats[0], seats[0].client)
    finally:
        other.close()


if __name__ == "__main__":
    main({"two_clients": two_clients})
