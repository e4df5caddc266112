"""The match journal against the reference server: a client killed with SIGKILL at random moments
leaves a journal that reads back to a whole-record prefix and replays with a clean mirror audit up
to where it ends; a journal with one byte flipped in a record is refused by its checksum, not
replayed as garbage; a journal cut inside a record replays up to the cut; and the replay window
shows the recorded table, wall counter included, without a server."""
import glob
import json
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import time
import zlib

from tarvex_e2e import BIN, check, main
import table_play as tp

JOURNALS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "journals")


def replay_check(path):
    """Runs the headless replay; returns (exit code, output)."""
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=1")
    p = subprocess.run([os.path.join(BIN, "tarvex-table"), "--replay", path, "--check"],
                       capture_output=True, text=True, timeout=120, env=env)
    return p.returncode, p.stdout + p.stderr


def figures_of(output):
    m = re.search(r"journal: (\d+) bytes read, (\d+) ignored", output)
    a = re.search(r"audit: (\d+) frames checked, (\d+) desyncs", output)
    return (int(m.group(1)), int(m.group(2))) if m else None, (int(a.group(1)), int(a.group(2))) if a else None


def kill(run):
    """Clients playing against tablesim side by side (each at a table of its own), each killed at
    a random moment of its first two hands (the client paces itself, so a client idles most of
    the time and four share two cores well): some journals end before the first hand end's write,
    some after it, some while a write may be under way."""
    rng = random.Random(int(os.environ.get("TARVEX_KILL_SEED", "0")) or None)
    rounds = int(os.environ.get("TARVEX_KILL_ROUNDS", "4"))
    together = int(os.environ.get("TARVEX_KILL_TOGETHER", "4"))
    results = []
    pending = list(range(rounds))
    while pending:
        batch, pending = pending[:together], pending[together:]
        live = []
        for n in batch:
            sub = os.path.join(run.dir, "round%d" % n)
            os.makedirs(sub)
            sim = tp.Tablesim(run, "--robot-wait", "0", "--robot-think", "40", "--turn-seconds", "1",
                              "--seed", str(n + 1))
            home = os.path.join(sub, "hall")
            os.makedirs(home)
            client = os.path.join(home, "tarvex-table")
            shutil.copy2(os.path.join(BIN, "tarvex-table"), client)
            # Each round's client answers to a window bus of its own and keeps its own lock.
            env = {"TARVEX_WINDOW_BUS": os.path.join(sub, "bus"), "TARVEX_STATE_DUMP": os.path.join(sub, "state.json")}
            os.makedirs(env["TARVEX_WINDOW_BUS"], mode=0o700)
            lobby = run.lobby("--host", "127.0.0.1", "--port", str(sim.port), "--user", "alice%d" % n,
                              client=client, extra_env=env)
            live.append((n, home, env, time.time() + rng.uniform(30, 150), lobby))
        for n, home, env, at, lobby in sorted(live, key=lambda x: x[3]):
            time.sleep(max(0, at - time.time()))
            pid = None
            for _ in range(50):
                pid = tp.client_pid_by_state(env["TARVEX_STATE_DUMP"])
                if pid:
                    break
                time.sleep(0.1)
            check(pid is not None, "round %d: no client to kill" % n)
            # What the table had taken just before the kill: every one of those frames must be
            # in the journal, since each record reaches the file as it is made.
            try:
                with open(env["TARVEX_STATE_DUMP"], encoding="utf-8") as f:
                    before = json.load(f)
            except (OSError, ValueError):
                before = None
            os.kill(pid, signal.SIGKILL)
            files = glob.glob(os.path.join(home, "journal", "*.tvj"))
            check(len(files) == 1, "round %d: journals %r" % (n, files))
            size = os.path.getsize(files[0])
            code, out = replay_check(files[0])
            read, audit = figures_of(out)
            check(read is not None and audit is not None, "round %d: %s" % (n, out))
            check(code == 0, "round %d: replay of the killed journal failed (%d):\n%s" % (n, code, out))
            check(read[0] + read[1] == size, "round %d: %r of %d bytes" % (n, read, size))
            check("damaged" not in out, out)
            kept = sum(1 for k, _, _ in read_records(files[0]) if k == 1)
            taken = before["net"]["FramesReceived"] if before else 0
            check(kept >= taken, "round %d: the journal keeps %d frames of the %d taken before the kill"
                  % (n, kept, taken))
            mid_hand = bool(before and before["hand"]["HandInProgress"])
            results.append((n, round(at - 0, 1), size, read[1], audit[0]))
            print("round %d: killed%s, journal %d bytes, %d ignored, %d frames kept (%d taken at the last snapshot), %d audited clean"
                  % (n, " mid-hand" if mid_hand else "", size, read[1], kept, taken, audit[0]))
    audited = sum(r[4] for r in results)
    print("figures: %d kills, journals of %s bytes, %d bytes ignored in all, %d frames replayed with a clean audit"
          % (len(results), sorted(r[2] for r in results), sum(r[3] for r in results), audited))


def damaged(run):
    """One byte flipped inside a record is caught by the checksum: the replay says where and exits
    2. A journal cut inside a record replays up to its last whole record."""
    source = sorted(glob.glob(os.path.join(JOURNALS, "*.tvj")))[0]
    data = open(source, "rb").read()
    code, out = replay_check(source)
    check(code == 0, "the committed journal itself: %s" % out)
    whole, _ = figures_of(out)
    rng = random.Random(7)
    for _ in range(5):
        at = rng.randrange(len(data) // 4, len(data) - 1)
        bad = bytearray(data)
        bad[at] ^= 1 << rng.randrange(8)
        path = os.path.join(run.dir, "flipped.tvj")
        open(path, "wb").write(bad)
        code, out = replay_check(path)
        check(code == 2, "a flipped byte at %d replayed (%d):\n%s" % (at, code, out))
        check("checksum mismatch" in out or "bad record length" in out, out)
        read, audit = figures_of(out)
        check(read[0] <= at < read[0] + 285, "stopped at %d for a flip at %d" % (read[0], at))
        check(audit[1] == 0, "the records before the damage replay clean: %s" % out)
    cut = os.path.join(run.dir, "cut.tvj")
    open(cut, "wb").write(data[: len(data) * 2 // 3])
    code, out = replay_check(cut)
    read, audit = figures_of(out)
    check(code == 0 and read[1] > 0 and "truncated" in out, out)
    check(0 < audit[0] < figures_of(replay_check(source)[1])[1][0], out)
    print("ok: flips caught at their record, a cut journal replays %d frames" % audit[0])


def window(run):
    """The replay window (offscreen) plays a committed journal on the table: the state snapshot
    shows the hand's tiles and the wall counter agreeing with WallFront and WallBack, and nothing
    is connected to."""
    source = os.path.join(JOURNALS, "kongs_and_wins.tvj")
    env = run.env()
    env.pop("TARVEX_WINDOW_BUS", None)
    proc = subprocess.Popen([os.path.join(BIN, "tarvex-table"), "--replay", source, "--speed", "8"],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    run.procs.append(proc)

    def counter_agrees(s):
        t = s["table"]
        label = s["elements"].get("ShengPai", [{}])[0]
        if not label.get("visible") or t["WildTile"] <= 0:
            return False
        d = (t["WallBack"] - t["WallFront"]) % 136
        left = d + 2 if t["WallBack"] % 2 == 0 else max(d, 1)
        return label["text"] == "剩余 %d 张" % left and sum(p["HandCount"] for p in s["players"]) >= 52

    snap = run.wait_state(counter_agrees, "the wall counter during play", timeout=120)
    check(snap["net"]["LoggedIn"], "the recorded login reply was played")
    check(snap["audit"]["Desyncs"] == 0, snap["audit"])
    proc.kill()
    print("ok: replay window at %s" % snap["elements"]["ShengPai"][0]["text"])


def read_records(path):
    """A journal's whole records as (kind, micros, payload)."""
    data = open(path, "rb").read()
    at, records = 8, []
    while at + 4 <= len(data):
        n = struct.unpack_from("<H", data, at)[0]
        if at + 8 + n > len(data):
            break
        body = data[at + 4:at + 4 + n]
        records.append((body[0], struct.unpack_from("<Q", body, 1)[0], body[9:]))
        at += 8 + n
    return records


def write_journal(path, records):
    out = [b"TVXJRN1\n"]
    for kind, micros, payload in records:
        body = bytes([kind]) + struct.pack("<Q", micros) + payload
        out.append(struct.pack("<HH", len(body), len(body) ^ 0xFFFF) + body + struct.pack("<I", zlib.crc32(body)))
    with open(path, "wb") as f:
        f.write(b"".join(out))


def hostile(run):
    """Journals no client writes, each of which once held --check at 100 % CPU for good or gave
    the wrong answer: the check ends for every one, in a time that grows with the journal's size
    and not with the times it names, with the exit code the README promises."""
    import random
    source = read_records(os.path.join(JOURNALS, "kongs_and_wins.tvj"))
    header = source[0]
    rng = random.Random(7)
    half = len(source) // 2
    noise = [header]
    for _ in range(20000):
        noise.append((rng.choice([1, 1, 1, 2, 3]), rng.randrange(2 ** 64), bytes(rng.randrange(256) for _ in range(272))))
    user = "format=1\nuser=%s\nobserver=0\nserver=127.0.0.1:5000\n"
    cases = [
        # (name, records or raw bytes, the exit codes it may end with)
        ("markers only", [header, (3, 5, b""), (4, 6, b""), (3, 7, b"")], {0}),
        ("a time of 2^64-1", source[:half] + [(source[half][0], 2 ** 64 - 1, source[half][2])] + source[half + 1:], {0, 1}),
        ("a gap of 10^12 s", source[:half] + [(k, t + 10 ** 18, p) for k, t, p in source[half:]], {0, 1}),
        ("20,000 frames of noise", noise, {0, 1}),
        ("a user with $", [(0, 0, (user % "bob$k3y").encode())] + source[1:], {2}),
        ("a user with a space", [(0, 0, (user % "bob k").encode())] + source[1:], {2}),
        ("cut inside the mark", b"TVXJR", {0}),
    ]
    for name, records, codes in cases:
        path = os.path.join(run.dir, "hostile.tvj")
        if isinstance(records, bytes):
            with open(path, "wb") as f:
                f.write(records)
        else:
            write_journal(path, records)
        started = time.time()
        code, out = replay_check(path)
        took = time.time() - started
        size = os.path.getsize(path)
        check(code in codes, "%s: exit %d, not %s:\n%s" % (name, code, sorted(codes), out[-1500:]))
        # A generous bound for a sanitizer build on a busy machine: 5 s and 5 s per MB.
        check(took < 5 + 5 * size / 1e6, "%s: %.1f s for %d bytes" % (name, took, size))
        if name == "cut inside the mark":
            check("truncated" in out and "damaged" not in out, "%s: %s" % (name, out))
        print("ok: %s: exit %d in %.2f s (%d bytes)" % (name, code, took, size))


def window_speeds(run):
    """Every committed journal in the replay window at 1x (its last hand, skipped to), 8x and 64x
    (the whole match): the table takes every recorded frame and is still there at the end, with
    a clean mirror audit. At 8x and above the deals once came before the table was ready for
    them and ended the window."""
    journals = sorted(glob.glob(os.path.join(JOURNALS, "*.tvj")))
    for speed in ("1", "8", "64"):
        live = []
        for path in journals:
            name = os.path.basename(path)
            received = [p for k, _, p in read_records(path) if k == 1 and len(p) == 272]
            hands = sum(1 for p in received if p[3] == 4)
            args = ["--speed", speed] + (["--hand", str(hands)] if speed == "1" else [])
            env = run.env()
            env.pop("TARVEX_WINDOW_BUS", None)
            env["TARVEX_STATE_DUMP"] = os.path.join(run.dir, "%s-%s.json" % (name, speed))
            log = open(os.path.join(run.dir, "%s-%s.log" % (name, speed)), "w")
            proc = subprocess.Popen([os.path.join(BIN, "tarvex-table"), "--replay", path] + args,
                                    env=env, stdout=log, stderr=subprocess.STDOUT)
            run.procs.append(proc)
            live.append((name, proc, env["TARVEX_STATE_DUMP"], log.name, len(received)))
        for name, proc, state, log, frames in live:
            deadline = time.time() + 240
            done = None
            while time.time() < deadline and proc.poll() is None:
                try:
                    with open(state, encoding="utf-8") as f:
                        snap = json.load(f)
                    # Every recorded frame taken from the ring by the table (the caption may lag:
                    # it changes between the table's own events).
                    if snap["net"]["FramesReceived"] >= frames:
                        done = snap
                        break
                except (OSError, ValueError, KeyError, IndexError):
                    pass
                time.sleep(0.2)
            time.sleep(1.0)  # the last frames' pauses
            check(proc.poll() is None, "%s at x%s: the window ended (%s):\n%s"
                  % (name, speed, proc.returncode, open(log).read()[-1500:]))
            check(done is not None, "%s at x%s: not every frame was played" % (name, speed))
            check(done["audit"]["Desyncs"] == 0, "%s at x%s: %s" % (name, speed, done["audit"]))
            proc.kill()
            proc.wait()
            print("ok: %s at x%s, %d frames, audit %s" % (name, speed, frames, done["audit"]))


if __name__ == "__main__":
    main({"kill": kill, "damaged": damaged, "window": window, "hostile": hostile,
          "window_speeds": window_speeds})
