"""The relay's CPU time per forwarded frame: two clients exchange frames through a tarvex-relay
of the build (TARVEX_BIN, default build/bin), first as a burst in both directions at once, then
one frame at a time (each side waits for the other's frame before it sends the next), which
costs the relay a wake-up per frame. Reads /proc/<pid>/schedstat of the relay before and after.
    python3 tools/relay/relay_bench.py [--frames N] [--size BYTES]"""
import argparse
import os
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tests"))
from relay_wire import PEER_FRAME, Relay, pair  # noqa: E402


def burst(relay, alice, bob, frames, payload):
    """Both send as fast as they can; a reader that falls behind loses the oldest frames, so each
    reads until the other's last frame, which always arrives."""
    half = frames // 2
    last = struct.pack(">I", half - 1)

    def send(client):
        for n in range(half):
            client.frame(1, struct.pack(">I", n) + payload[4:])

    def receive(client, into):
        while client.expect(PEER_FRAME)[1:5] != last:
            pass
        into.append(True)

    done = []
    threads = [threading.Thread(target=f, args=a) for f, a in
               [(send, (alice,)), (send, (bob,)), (receive, (alice, done)), (receive, (bob, done))]]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert len(done) == 2
    return 2 * half


def ping_pong(relay, alice, bob, frames, payload):
    for _ in range(frames // 2):
        alice.frame(1, payload)
        bob.expect(PEER_FRAME)
        bob.frame(1, payload)
        alice.expect(PEER_FRAME)
    return frames // 2 * 2


def measure(name, run, frames, size):
    relay = Relay()
    try:
        alice, bob = relay.client("alice"), relay.client("bob")
        pair(alice, 1, bob, 1)
        payload = bytes(range(256)) * (size // 256) + b"\0" * (size % 256)
        cpu, wall = relay.cpu_seconds(), time.monotonic()
        sent = run(relay, alice, bob, frames, payload)
        cpu, wall = relay.cpu_seconds() - cpu, time.monotonic() - wall
        counts = relay.stop()
        forwarded = counts[("forwarded", "alice", "bob")] + counts[("forwarded", "bob", "alice")]
        dropped = sum(v for k, v in counts.items() if k[0] == "dropped")
        print(f"{name:10} {forwarded} of {sent} frames of {size} B forwarded ({dropped} dropped) "
              f"in {wall:.2f} s: relay CPU {cpu * 1000:.1f} ms, {cpu / forwarded * 1e6:.1f} µs a frame "
              f"forwarded, {cpu / sent * 1e6:.1f} µs a frame received")
    finally:
        relay.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--frames", type=int, default=10_000, help="frames in all, half each way")
    parser.add_argument("--size", type=int, default=4000, help="bytes a frame (a robot card is ~3 kB)")
    args = parser.parse_args()
    measure("burst", burst, args.frames, args.size)
    measure("ping-pong", ping_pong, args.frames, args.size)


if __name__ == "__main__":
    main()
