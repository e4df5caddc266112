"""A player's connection dropped by the server at a chosen moment of a hand: the client reconnects
by itself, the server restores the table (command 41 and four command 40), and from then on the
client's mirror must agree with the server's frames after every frame, to the end of the hand
(table_play.py). One case per moment of the hand."""
import time

from tarvex_e2e import Run, check, main
import table_play as tp

# The moment, and a seed whose first hand reaches it soon.
CASES = {"deal": 3, "draw": 3, "discard": 3, "offer": 3, "claim": 7, "kong": 7}


def dropped_at(event):
    def case(run):
        live = []  # when the first live frame after the restore had been handled

        def note(k, f, snap, mirror):
            if mirror.restored and not live and f[3] not in (40, 41):
                live.append(time.time())

        mirror, player, sim, relay, lobby = tp.play(
            run, ["--user", "alice"], 4, reconnects=True, on_frame=note,
            # Robots slow enough that the hand is still running when the client is back.
            sim_args=("--drop-at", event, "--seed", str(CASES[event]), "--turn-seconds", "1", "--robot-think", "500",
                      "--timeout-limit", "0"),
            stop_when=lambda m: m.restored >= 1)
        check(relay.drops == 1, "the server dropped the client %d times" % relay.drops)
        check(mirror.restored == 1, "%d restores seen" % mirror.restored)
        snap = run.snapshot()
        check(snap["table"]["TableRestored"] != 0, "TableRestored is not set")
        check(snap["net"]["Reconnected"], "the client did not come back through a reconnect login")
        check(mirror.results, "the restored hand never reached its result")
        # The client settles the hand as the server scored it.
        snap = run.wait_state(lambda s: s["hand"]["HandInProgress"] == 0, "the hand settled")
        amounts = mirror.results[-1]
        for s, n in mirror.view.items():
            check(abs(snap["hand"]["HandAmount"][n] - amounts.get(s, 0)) < 0.5,
                  "view %d settled %s, the server paid %s" % (n, snap["hand"]["HandAmount"][n], amounts.get(s)))
        print("figures: drop at %s: %d frames checked; %.1f s from the drop to the first live frame "
              "handled after the restore" % (event, mirror.checked, live[0] - relay.dropped_at))
    case.__name__ = event
    return case


def observer(run):
    # An observer who starts watching seat 0 in the middle of a hand: the seating frames, command
    # 41 and the four command 40 frames build its table, and it follows the hand to the result.
    table = Run("watched")

    def hand_under_way(sim):
        table.lobby("--host", "127.0.0.1", "--port", str(sim.port), "--user", "alice")
        table.wait_state(lambda s: s["table"]["WildTile"] > 0 and s["players"][0]["HandCount"] >= 13,
                         "the watched hand under way", 60)

    try:
        mirror, player, sim, relay, lobby = tp.play(
            run, ["--user", "olga", "--key", "watch0", "--observer"], 1, observer=True,
            sim_args=("--seed", "5", "--turn-seconds", "1", "--robot-think", "300"),
            before_lobby=hand_under_way)
    finally:
        table.close()
    check(mirror.restored == 1, "%d restores seen" % mirror.restored)
    check(mirror.results, "the watched hand never reached its result")
    sent = [f for d, f in relay.log if d == "<" and f[3] in (2, 7)]
    check(not sent, "the observer acted: %r" % [f[3] for f in sent])


if __name__ == "__main__":
    tests = {event: dropped_at(event) for event in CASES}
    tests["observer"] = observer
    main(tests)
