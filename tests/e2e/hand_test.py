"""Whole hands against tablesim, the client's mirror checked after every frame (table_play.py):
the countdown playing every turn, scripted clicks (discards, pungs, kongs, wins, passes), and an
observer watching a seat."""
import time

from tarvex_e2e import Run, check, main
import table_play as tp


def agree_with_trace(relay, sim, session):
    """The frames the client was handed are the ones the server's trace shows it was sent."""
    traced = tp.trace_commands(sim.trace, session)
    check(traced[:len(relay.forwarded)] == relay.forwarded,
          "relayed %d frames, the trace shows %d; first difference at %s" % (
              len(relay.forwarded), len(traced),
              next((i for i, (a, b) in enumerate(zip(traced, relay.forwarded)) if a != b), None)))


def countdown(run):
    # One-second turns: the client's countdown discards, passes and answers every offer.
    mirror, player, sim, relay, lobby = tp.play(
        run, ["--user", "alice"], 1, sim_args=("--turn-seconds", "1", "--seed", "11"))
    sent = [f for d, f in relay.log if d == "<"]
    discards = [f for f in sent if f[3] == 2]
    check(len(discards) >= 3, "the countdown discarded %d times" % len(discards))
    check(all(f[14] & 0x40 for f in discards), "an automatic discard without its tag")
    check(mirror.hands == 1 and mirror.checked > 150, "hands %d, frames checked %d" % (mirror.hands, mirror.checked))
    snap = run.snapshot()
    check(snap["hand"]["TimeoutCount"] >= 1, "the countdown never counted a time-out")
    agree_with_trace(relay, sim, "s\\d+ seat0")


def clicks(run):
    # Long turns, so every local action below comes from a click through the renderer.
    mirror, player, sim, relay, lobby = tp.play(
        run, ["--user", "alice"], 2, clicks=True, sim_args=("--turn-seconds", "15", "--seed", "7"))
    used = player.used
    check(used.get("discard", 0) >= 5, "clicked %r" % used)
    check(used.get("kong", 0) + used.get("pung", 0) + used.get("win", 0) + used.get("pass", 0) >= 1,
          "never answered an offer: %r" % used)
    check(mirror.kongs >= 1 and mirror.back_draws >= 1, "no kong with its replacement draw in %d hands" % mirror.hands)
    sent = [f for d, f in relay.log if d == "<"]
    answers = [f for f in sent if f[3] == 7 and f[9] != 1]
    for f in answers:
        check(all(f[8 + 2 * k] & 0x20 or f[9 + 2 * k] == 0 for k in (1, 2, 3)),
              "an answer without its 0x2000 tags: %s" % f[8:16].hex())
    snap = run.snapshot()
    check(snap["hand"]["TimeoutCount"] == 0, "the countdown ran out although the test clicked")
    agree_with_trace(relay, sim, "s\\d+ seat0")


def observer(run):
    # Watching the seat of a player whose own client plays by its countdown, from the first hand:
    # every seat's tiles face down, discards straight into the rows.
    table = Run("observed")

    def seat_player(sim):
        time.sleep(1.0)  # the observer is in before the match starts
        table.lobby("--host", "127.0.0.1", "--port", str(sim.port), "--user", "alice")

    try:
        mirror, player, sim, relay, lobby = tp.play(
            run, ["--user", "olga", "--key", "watch0", "--observer"], 1, observer=True,
            sim_args=("--seed", "5", "--turn-seconds", "1"), after_accept=seat_player)
    finally:
        table.close()
    snap = run.snapshot()
    check(snap["table"]["ObserverMode"] != 0, "not an observer")
    sent = [f for d, f in relay.log if d == "<" and f[3] in (2, 7)]
    check(not sent, "the observer acted: %r" % [f[3] for f in sent])
    check(mirror.checked > 100, "frames checked %d" % mirror.checked)
    agree_with_trace(relay, sim, "watch0")


def win(run):
    # A scripted server deals the local dealer a hand and offers the self-drawn win: the click on
    # the win button through the renderer sends the win answer, and the server's confirmation
    # makes the local seat the winner.
    from tarvex_e2e import Server, frame, log_in, seat_everyone
    server = Server()
    player = tp.Player(run, clicks=True)
    lobby = run.lobby("--port", str(server.port), "--user", "alice", "--key", "k3y",
                      extra_env=player.env())
    conn = log_in(server, lobby, run)
    seat_everyone(conn, run)
    conn.send(frame(4, 1, (2, 3, 4, 5)))
    hand = [0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x22, 0x22, 0x23, 0x24]
    for r in range(3):
        for seat in range(4):
            conn.send(frame(1, 1 << seat, tuple(hand[4 * r:4 * r + 4]) if seat == 0 else (0, 0, 0, 0)))
    for seat in range(4):
        conn.send(frame(5, 1 << seat, (0, 0, 0, hand[12] if seat == 0 else 0)))
    conn.send(frame(5, 1, (0, 0, 0, 0x25)))
    conn.send(frame(14, 0, (0, 0, 0x87, 0x86)))
    conn.send(frame(6, 1, (0x83, 0, 0, 0)))
    snap = run.wait_state(lambda s: s["hand"]["OfferedOps"][3] == 2 and s["players"][0]["HandCount"] == 14,
                          "the win offered", 40)
    button = snap["elements"]["Operation"][3]
    check(button["visible"] and button["enabled"], "win button %r" % button)
    player.click(button)
    answer = None
    for _ in range(20):
        f = conn.recv_frame(10)
        check(f is not None, "no answer to the win offer")
        if f[3] == 7:
            answer = f
            break
    check(answer[9] == 128 and answer[6] == 1, "the win answer: %s" % answer[:16].hex())
    conn.send(frame(7, 1, (128, 0, 0, 0x25)))
    snap = run.wait_state(lambda s: s["table"]["WinnerSeat"] == 0, "the local seat winning", 20)
    check(all(op == 0 for op in snap["hand"]["OfferedOps"]), "buttons still offered: %r" % snap["hand"]["OfferedOps"])


if __name__ == "__main__":
    main({"countdown": countdown, "clicks": clicks, "observer": observer, "win": win})
