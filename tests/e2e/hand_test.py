"""Whole hands against tablesim, the client's mirror checked after every frame (table_play.py):
the countdown playing every turn, scripted clicks (discards, pungs, kongs, wins, passes), and an
observer watching a seat."""
import os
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


# The windows a player opens at the table, and what opens each: a button of the bar (by index),
# or one of the phrase buttons beside the chat line.
OPENERS = [("Talk", ("AnNiu", 1)), ("VosSet", ("AnNiu", 3)), ("Score", ("AnNiu", 5)),
           ("Hero", ("AnNiu", 6)), ("frmExit", ("AnNiu", 8)), ("huifu", ("imgword1", 0)),
           ("huifu", ("imgword2", 0))]


def rect(e):
    return (e["left"], e["top"], e["left"] + e["width"], e["top"] + e["height"])


def overlap(a, b):
    return min(a[2], b[2]) > max(a[0], b[0]) and min(a[3], b[3]) > max(a[1], b[1])


def windows_clear(run):
    """In the player's own turn each window the table opens stands clear of the local hand, the
    operation buttons and the local discard row (their pictures as the snapshot places them on the
    screen), and with the chat window left open a click on the drawn tile still discards it at
    once, long before the turn's countdown would."""
    state = {"checked": False, "clicked_at": None}
    player = tp.Player(run, True)  # writes to the same input script as the one tp.play answers offers with

    def centre_click(e):
        player.say("click %.1f %.1f" % (e["left"] + e["width"] / 2, e["top"] + e["height"] / 2))

    def on_frame(k, f, snap, mirror):
        hand = snap["hand"]
        p = snap["players"][0]
        if state["checked"] or not mirror.in_hand or not hand["MayDiscard"] or (p["HandCount"] - 2) % 3:
            return
        state["checked"] = True
        table = snap["window"]
        x0, y0 = table["left"], table["top"]
        on_screen = lambda e: (e["left"] + x0, e["top"] + y0, e["left"] + x0 + e["width"], e["top"] + y0 + e["height"])
        keep = [("hand tile %d" % s, on_screen(snap["images"][p["Slots"][s][2]]))
                for s in range(p["HandStart"], p["HandStart"] + p["HandCount"])]
        keep += [("operation button %d" % i, on_screen(b)) for i, b in enumerate(snap["elements"]["Operation"])]
        # Where the local discards lie: the first row of eight from its origin, whether or not
        # the row has filled yet.
        sx, sy = table["HorizontalScale"], table["VerticalScale"]
        keep.append(("the discard row", on_screen({"left": p["DiscardRowX"], "top": p["DiscardColumnY"],
                                                   "width": 8 * 36 * sx, "height": 50 * sy})))
        for name, (family, index) in OPENERS:
            opener = snap["elements"][family][index]
            centre_click(opener)
            shown = run.wait_state(lambda s: s["windows"].get(name, {}).get("visible"), "%s open" % name, timeout=10)
            w = shown["windows"][name]
            box = rect(w)
            covered = [what for what, r in keep if overlap(box, r)]
            check(not covered, "%s at %s covers %s" % (name, box, covered))
            print("ok: %s at %s clear of the hand" % (name, [round(v) for v in box]))
            if name == "frmExit":
                player.say("key Escape")
            else:
                centre_click(opener)  # the same button closes it
            run.wait_state(lambda s: not s["windows"][name]["visible"], "%s closed" % name, timeout=10)
        # The chat window stays open; the drawn tile, clicked, goes at once.
        centre_click(snap["elements"]["AnNiu"][1])
        run.wait_state(lambda s: s["windows"]["Talk"]["visible"], "the chat window open", timeout=10)
        slot = p["HandStart"] + p["HandCount"] - 1
        state["clicked_at"] = time.time()
        state["tile"] = p["Slots"][slot][1]
        centre_click(snap["images"][p["Slots"][slot][2]])

    mirror, _, sim, relay, lobby = tp.play(
        run, ["--user", "alice"], 1, clicks=True, on_frame=on_frame,
        sim_args=("--turn-seconds", "15", "--seed", "11"))
    check(state["checked"], "the player never had a turn to discard in")
    discards = [(t, f) for t, f in relay.sent_at if f[3] == 2]
    check(discards, "no discard was sent")
    first = next(((t, f) for t, f in discards if t >= state["clicked_at"]), None)
    check(first is not None, "no discard after the click")
    check(first[0] - state["clicked_at"] < 5, "the discard came %.1f s after the click: the countdown's, not the click's"
          % (first[0] - state["clicked_at"]))
    check(first[1][15] == state["tile"] & 0xFF, "discarded %#x, clicked %#x" % (first[1][15], state["tile"]))


if __name__ == "__main__":
    main({"countdown": countdown, "clicks": clicks, "observer": observer, "win": win,
          "windows_clear": windows_clear})
