"""A bare loop of 10 ms sleeps, run beside a client during a flood: how late the machine wakes a
thread that does nothing else. Prints "ready" once it runs, then sleeps until its standard input
closes; then prints one line per sleep that lasted 13 ms or more, and one for the slowest sleep in
any case ("<start> <end>", CLOCK_MONOTONIC seconds), and a last line "sleeps <count> <cpu>": the
CPU seconds the loop took (user + system), what its wake-ups alone cost on this machine."""
import sys
import threading
import time

PAUSE = 0.010
REPORTED = 0.013


def main():
    finished = threading.Event()

    def wait_for_end():
        sys.stdin.read()
        finished.set()

    threading.Thread(target=wait_for_end, daemon=True).start()
    print("ready", flush=True)
    long_sleeps = []
    slowest = (0.0, 0.0)
    count = 0
    cpu_start = time.process_time()
    while not finished.is_set():
        start = time.monotonic()
        time.sleep(PAUSE)
        end = time.monotonic()
        count += 1
        if end - start >= REPORTED:
            long_sleeps.append((start, end))
        elif end - start > slowest[1] - slowest[0]:
            slowest = (start, end)
    cpu = time.process_time() - cpu_start
    if not long_sleeps and count > 0:
        long_sleeps.append(slowest)
    for start, end in long_sleeps:
        print("%.6f %.6f" % (start, end))
    print("sleeps %d %.6f" % (count, cpu))


if __name__ == "__main__":
    main()
