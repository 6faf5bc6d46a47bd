"""Runs one scenario against this client and terminal IRC clients, one after the other, with the
fake gateway of fakeGateway.py, and prints one table with the ratios against irssi.

Per client: launch -> logged in (the gateway has the join, the identify and, for this client,
its "account on", and brings the contacts online) -> joined marker -> settle -> RSS joined ->
idle CPU -> each flood (CPU and wall time from the trigger to the PONG of the marker after it,
RSS after) -> for this client, probes of the time from arrival to the frame that showed it.
CPU is the sum of /proc/PID/task/*/schedstat (user + system, nanoseconds) of the client process.
Beside every flood runs a bare loop of 10 ms sleeps (sleepLoop.py), and the machine's steal time is
read from /proc/stat: together they show how late this machine wakes a thread on its own, so a
frame over 16 ms can be told from a frame that did too much, and what a wake-up alone costs in CPU
(this client's flood takes ~115 of them per 1,000 messages).
"""
import argparse
import os
import random
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakeGateway  # noqa: E402

NICK = "perfuser"
PASSWORD = "secret"
SHOWN_CONTACT = "c000"  # first in the roster: the conversation this client's script opens


def cpu_ns(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return None


def steal_seconds():
    """Time the hypervisor ran something else on this machine's CPUs, all CPUs together."""
    with open("/proc/stat") as f:
        fields = f.readline().split()
    return int(fields[8]) / os.sysconf("SC_CLK_TCK")  # cpu user nice system idle iowait irq softirq steal


class SleepLoop:
    """The bare 10 ms sleep loop of sleepLoop.py, from start() to stop()."""

    def start(self):
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "sleepLoop.py")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise Failure("the sleep loop did not start")

    def stop(self):
        """The long sleeps as (start, end) in monotonic seconds, the count of sleeps and the CPU
        seconds the loop took."""
        out, _ = self.process.communicate("", timeout=30)
        lines = out.split("\n")
        long_sleeps, count, cpu = [], 0, 0.0
        for line in lines:
            fields = line.split()
            if len(fields) == 3 and fields[0] == "sleeps":
                count, cpu = int(fields[1]), float(fields[2])
            elif len(fields) == 2:
                long_sleeps.append((float(fields[0]), float(fields[1])))
        return long_sleeps, count, cpu


def drain(stream):
    """Reads a child's output to the end, so the child never blocks on a full pipe."""
    def run():
        while stream.read(65536):
            pass
    threading.Thread(target=run, daemon=True).start()


def end_process(process):
    process.terminate()
    try:
        process.wait(30)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class PeerClient:
    """A terminal IRC client: its account logs in by itself after identify; no frame log."""
    contacts_after = "identify"
    has_frame_log = False

    def __init__(self, work, folder):
        self.home = os.path.join(work, folder)
        os.makedirs(self.home)


class WemboClient:
    name = "this client"
    contacts_after = "account on"

    def __init__(self, tree, work, address, frame_log=True):
        self.has_frame_log = frame_log
        self.tree = tree
        self.work = work
        self.address = address
        self.process = None
        self.frame_log = os.path.join(work, "frames.log")

    def launch(self):
        plugin = os.path.join(self.work, "APP_wembo")
        shutil.copytree(os.path.join(self.tree, "run", "APP_wembo"), plugin, symlinks=True)
        with open(os.path.join(plugin, "bitlbee.cfg"), "w") as f:
            f.write("%s\n%s\n%s\n" % (self.address, NICK, PASSWORD))
        script = os.path.join(self.work, "bench.script")
        # Wait for the contacts, open the first one's conversation, then stay for as long as it takes.
        with open(script, "w") as f:
            f.write("300\n1 down\n1\nstay\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        env.pop("WEMBO_FRAME_LOG", None)
        if self.has_frame_log:
            env["WEMBO_FRAME_LOG"] = self.frame_log
        self.stderr = open(os.path.join(self.work, "host.err"), "w")
        self.process = subprocess.Popen(
            [os.path.join(self.tree, "bin", "wembo-host"), "--plugin-folder", plugin, "--controller-script", script],
            cwd=self.work, env=env, stdout=subprocess.PIPE, stderr=self.stderr)
        drain(self.process.stdout)  # the trace goes to a pipe

    def pid(self):
        return self.process.pid

    def stop(self):
        end_process(self.process)  # SIGTERM ends the run as the menu's quit entry does
        self.stderr.close()

    def frames(self):
        """(start, end, socket bytes so far, pause, cpu) per logged frame, times in seconds."""
        out = []
        with open(self.frame_log) as f:
            for line in f:
                start, end, count, pause, cpu = (int(x) for x in line.split())
                out.append((start / 1e9, end / 1e9, count, pause / 1e9, cpu / 1e9))
        return out


class IrssiClient(PeerClient):
    name = "irssi"

    def __init__(self, work, address, port):
        super().__init__(work, "irssi")
        self.socket = "wembo-bench-%d" % os.getpid()
        with open(os.path.join(self.home, "config"), "w") as f:
            f.write("""servers = (
  { address = "%s"; chatnet = "gw"; port = "%d"; use_tls = "no"; autoconnect = "yes"; }
);
chatnets = { gw = { type = "IRC"; autosendcmd = "/msg &bitlbee identify %s"; }; };
channels = ( { name = "&bitlbee"; chatnet = "gw"; autojoin = "yes"; } );
settings = {
  core = { real_name = "%s"; user_name = "%s"; nick = "%s"; settings_autosave = "no"; };
  "fe-common/core" = { autolog = "no"; };
};
""" % (address, port, PASSWORD, NICK, NICK, NICK))

    def launch(self):
        # irssi needs a terminal: a detached multiplexer pane whose process is irssi itself.
        subprocess.run(["tmux", "-L", self.socket, "new-session", "-d", "-x", "80", "-y", "24",
                        "exec irssi --home=%s" % self.home], check=True)
        out = subprocess.run(["tmux", "-L", self.socket, "list-panes", "-F", "#{pane_pid}"],
                             check=True, capture_output=True, text=True).stdout
        self.process_id = int(out.split()[0])

    def pid(self):
        return self.process_id

    def stop(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], check=False)


class WeechatClient(PeerClient):
    name = "WeeChat"

    def __init__(self, work, address, port):
        super().__init__(work, "weechat")
        commands = "; ".join([
            "/server add gw %s/%d -notls" % (address, port),
            '/set irc.server.gw.nicks "%s"' % NICK,
            "/set irc.server.gw.autoconnect on",
            '/set irc.server.gw.autojoin "&bitlbee"',
            '/set irc.server.gw.command "/msg &bitlbee identify %s"' % PASSWORD,
            "/set logger.file.auto_log off",
            "/save", "/quit"])
        subprocess.run(["weechat-headless", "--dir", self.home, "--stdout", "-r", commands],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def launch(self):
        self.process = subprocess.Popen(["weechat-headless", "--stdout", "--dir", self.home],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        drain(self.process.stdout)

    def pid(self):
        return self.process.pid

    def stop(self):
        end_process(self.process)


class Failure(Exception):
    pass


def measure(client, args, port):
    gw = fakeGateway.FakeGateway(args.address, port, client.contacts_after)
    result = {}
    try:
        started = time.monotonic()
        client.launch()
        pid = client.pid()
        contacts = gw.wait_event("contacts", 120)
        if contacts is None:
            raise Failure("%s did not log in (the gateway got: %s)" % (client.name, gw.received[-5:]))
        result["login"] = contacts - started
        if gw.marker("joined", 60) is None:
            raise Failure("%s did not answer the marker after the contacts" % client.name)
        time.sleep(args.settle)
        result["rss joined"] = rss_mib(pid)

        before = cpu_ns(pid)
        time.sleep(args.idle)
        result["idle cpu"] = (cpu_ns(pid) - before) / 1e9

        floods = []
        for index, count in enumerate(args.messages):
            data = fakeGateway.flood_lines(args.seed + index, count, NICK)
            token = "flood%d" % index
            sleeper = SleepLoop()
            sleeper.start()
            steal_before = steal_seconds()
            before = cpu_ns(pid)
            trigger = time.monotonic()
            sender = threading.Thread(target=lambda d=data, t=token: (gw.send_chunked(d), gw.send("PING :%s\r\n" % t)))
            sender.start()
            # The slowest client reads about 100 KB/s; give it four times as long.
            done = gw.wait_event("pong " + token, len(data) / 25000.0 + 60)
            sender.join()
            cpu = (cpu_ns(pid) - before) / 1e9
            steal = steal_seconds() - steal_before
            long_sleeps, sleeps, sleep_cpu = sleeper.stop()
            if done is None:
                raise Failure("%s did not finish the flood of %d messages" % (client.name, count))
            beside = [(start, end) for start, end in long_sleeps if end > trigger and start < done]
            inside = [end - start for start, end in beside]
            floods.append({"count": count, "bytes": len(data), "cpu": cpu,
                           "wall": done - trigger, "rss": rss_mib(pid), "from": trigger, "to": done,
                           "steal": steal, "sleeps": sleeps, "sleep cpu": sleep_cpu,
                           "slowest sleep": max(inside, default=None),
                           "sleeps over 16 ms": sum(1 for d in inside if d > 0.016),
                           "late sleeps": [(start, end) for start, end in beside if end - start >= 0.013]})
            time.sleep(args.settle)
        result["floods"] = floods

        probes = []
        if client.has_frame_log:
            rng = random.Random(args.seed)
            for index in range(args.probes):
                time.sleep(0.15 + rng.random() * 0.05)
                line = ":%s!%s@im.example PRIVMSG %s :probe %d, is this on screen yet?\r\n" % (
                    SHOWN_CONTACT, SHOWN_CONTACT, NICK, index)
                sent_at = time.monotonic()
                probes.append((sent_at, gw.send(line)))
            if gw.marker("probes", 30) is None:
                raise Failure("%s did not answer the marker after the probes" % client.name)
    finally:
        client.stop()
        gw.close()

    if client.has_frame_log:
        if args.keep_frame_log:
            shutil.copyfile(client.frame_log, args.keep_frame_log)
        frames = client.frames()
        for flood in result["floods"]:
            # Every frame that overlaps the flood: one frame may now take in a whole small flood and
            # answer its closing PING before it ends.
            inside = [frame for frame in frames if frame[1] >= flood["from"] and frame[0] <= flood["to"]]
            if not inside:
                raise Failure("no frame of the flood of %d messages in the frame log" % flood["count"])
            lengths = [end - start for start, end, _, _, _ in inside]
            flood["slowest frame"] = max(lengths)
            flood["frames"] = len(inside)
            slow = [(start, end) for start, end, _, _, _ in inside if end - start > 0.016]
            flood["frames over 16 ms"] = len(slow)
            # A slow frame that overlaps an oversleep of the bare loop: the machine held both back.
            flood["slow frames shared"] = sum(
                1 for start, end in slow if any(s < end and e > start for s, e in flood["late sleeps"]))
            flood["longest pause"] = max(pause for _, _, _, pause, _ in inside)
            cpus = sorted(cpu for _, _, _, _, cpu in inside)
            flood["cpu per frame"] = (cpus[len(cpus) // 2], cpus[len(cpus) * 999 // 1000], cpus[-1])
        delays = []
        for sent_at, offset in probes:
            shown = next((frame[1] for frame in frames if frame[2] >= offset), None)
            if shown is None:
                raise Failure("probe at byte %d not found in the frame log" % offset)
            delays.append(shown - sent_at)
        result["probe delays"] = delays
    return result


def frames_over(flood):
    if "frames" not in flood:
        return None
    return "%d of %d (%d while the bare sleep loop overslept too)" % (
        flood["frames over 16 ms"], flood["frames"], flood["slow frames shared"])


def cpu_per_frame(flood):
    if "cpu per frame" not in flood:
        return None
    return "%.2f / %.2f / %.2f ms" % tuple(x * 1000 for x in flood["cpu per frame"])


def sleeps_beside(flood):
    if flood.get("slowest sleep") is None:
        return None
    text = "%.1f ms; %d of %d over 16 ms" % (flood["slowest sleep"] * 1000, flood["sleeps over 16 ms"], flood["sleeps"])
    if flood["sleeps"] > 0:
        text += "; %.0f us of CPU per sleep" % (flood["sleep cpu"] / flood["sleeps"] * 1e6)
    return text


def cell(value, reference, text):
    if value is None:
        return "-"
    if reference:
        return "%s (%.2gx)" % (text % value, value / reference)
    return text % value


def free_address(port):
    """The first loopback address 127.0.21.N where nothing listens on port: runs side by side
    (several build trees testing at once) do not meet."""
    for last in range(2, 255):
        address = "127.0.21.%d" % last
        probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            probe.bind((address, port))
            return address
        except OSError:
            continue
        finally:
            probe.close()
    raise Failure("no free loopback address for the gateway")


def table(results, order, messages):
    reference = results.get("irssi")
    rows = []

    def row(title, get, text, compared=True):
        """compared: the cell shows its ratio to irssi's (not for the machine's own figures)."""
        rows.append((title, get, text, compared))

    row("start to logged in", lambda r: r["login"], "%.3f s")
    row("RSS joined", lambda r: r["rss joined"], "%.1f MiB")
    row("idle CPU, %g s connected" % ARGS.idle, lambda r: r["idle cpu"] * 1000, "%.1f ms")
    for index, count in enumerate(messages):
        row("CPU, %d-message flood" % count, lambda r, i=index: r["floods"][i]["cpu"], "%.3f s")
        row("wall time, %d-message flood" % count, lambda r, i=index: r["floods"][i]["wall"], "%.3f s")
        row("RSS after %d messages" % count, lambda r, i=index: r["floods"][i]["rss"], "%.1f MiB")
    for index, count in enumerate(messages):
        row("slowest frame, %d-message flood" % count,
            lambda r, i=index: r["floods"][i].get("slowest frame", 0) * 1000 or None, "%.1f ms")
        row("frames over 16 ms, %d-message flood" % count, lambda r, i=index: frames_over(r["floods"][i]), "%s")
        row("longest 10 ms pause in a frame, %d-message flood" % count,
            lambda r, i=index: r["floods"][i].get("longest pause", 0) * 1000 or None, "%.1f ms")
        row("CPU per frame, median / 99.9th percentile / most, %d-message flood" % count,
            lambda r, i=index: cpu_per_frame(r["floods"][i]), "%s")
        row("bare 10 ms sleep loop beside the %d-message flood: slowest; CPU per sleep" % count,
            lambda r, i=index: sleeps_beside(r["floods"][i]), "%s", compared=False)
        row("machine's steal time during the %d-message flood" % count,
            lambda r, i=index: r["floods"][i]["steal"] * 1000, "%.0f ms", compared=False)
    row("arrival to shown, median",
        lambda r: statistics.median(r["probe delays"]) * 1000 if r.get("probe delays") else None, "%.1f ms")
    row("arrival to shown, slowest",
        lambda r: max(r["probe delays"]) * 1000 if r.get("probe delays") else None, "%.1f ms")

    names = [name for name in order if name in results]
    lines = ["| | " + " | ".join(names) + " |", "|---" * (len(names) + 1) + "|"]
    for title, get, text, compared in rows:
        cells = []
        for name in names:
            value = get(results[name])
            base = get(reference) if compared and reference is not None and name != "irssi" else None
            cells.append(cell(value, base, text))
        lines.append("| %s | %s |" % (title, " | ".join(cells)))
    return "\n".join(lines)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tree", required=True, help="build tree with bin/wembo-host and run/APP_wembo")
    parser.add_argument("--clients", default="irssi,weechat,wembo")
    parser.add_argument("--messages", default="10000,100000", help="flood sizes, in order")
    parser.add_argument("--idle", type=float, default=60.0, help="seconds of idle CPU measure")
    parser.add_argument("--settle", type=float, default=5.0, help="seconds before each measure")
    parser.add_argument("--probes", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--address", default="127.0.20.1",
                        help="loopback address of the gateway, or 'free' for the first free one of 127.0.21.*")
    parser.add_argument("--no-frame-log", action="store_true",
                        help="run this client without its frame log (no frame or time-to-screen figures)")
    parser.add_argument("--keep-frame-log", metavar="FILE",
                        help="copy this client's frame log to FILE, to look at single frames")
    ARGS = args = parser.parse_args()
    args.messages = [int(x) for x in args.messages.split(",")]
    port = 6667  # this client's fixed gateway port; the others are told it
    if args.address == "free":
        args.address = free_address(port)
    for index, count in enumerate(args.messages):
        print("bench: %d messages = %d bytes on the wire" % (count, len(fakeGateway.flood_lines(args.seed + index, count, NICK))),
              file=sys.stderr)

    results = {}
    work = tempfile.mkdtemp(prefix="wembo-bench.")
    try:
        for key in args.clients.split(","):
            folder = os.path.join(work, key)
            os.makedirs(folder)
            if key == "wembo":
                client = WemboClient(os.path.abspath(args.tree), folder, args.address, not args.no_frame_log)
            elif key == "irssi":
                client = IrssiClient(folder, args.address, port)
            elif key == "weechat":
                client = WeechatClient(folder, args.address, port)
            else:
                raise Failure("unknown client %s" % key)
            print("bench: %s ..." % client.name, file=sys.stderr, flush=True)
            results[client.name] = measure(client, args, port)
            print("bench: %s: %s" % (client.name, results[client.name]), file=sys.stderr, flush=True)
    except Failure as failure:
        print("bench: %s" % failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(table(results, ["irssi", "WeeChat", "this client"], args.messages))
    return 0


if __name__ == "__main__":
    sys.exit(main())
