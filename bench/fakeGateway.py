"""A fake IM gateway for the benchmark: speaks just enough IRC for a client to log in to its
control channel, brings 50 contacts online, then floods private messages on demand.

Loopback only and deterministic: the same seed gives the same bytes. One client at a time.
Everything the gateway sends is counted, so a client's own count of bytes read tells which
line it had read by when. PING markers tell when a client has processed everything before them
(every client answers PINGs in order).
"""
import random
import socket
import threading
import time

CHANNEL = "&bitlbee"
ROOT = ":root!root@gateway.example"
SERVER = ":gateway.example"
CONTACTS = 50

ASCII_WORDS = (
    "the a to and of is in it you that for on are with be this have at not we can but what so "
    "was all just if get out up do now about when there time how your know good see like more "
    "call later today tomorrow meeting lunch home train late sorry thanks great sure ok maybe "
    "photo link file send back soon night morning weekend office coffee").split()
UTF8_WORDS = (
    "café naïve crème brûlée Zürich señor garçon façade jalapeño smörgåsbord "
    "привет спасибо добрый вечер город "
    "γειά καλημέρα ευχαριστώ θάλασσα "
    "你好 谢谢 明天 朋友 こんにちは ありがとう "
    "😀 👍 🎉 ☕ ❤️").split()


def contact_nick(index):
    return "c%03d" % index


def message_text(rng):
    """30-120 bytes of words; a quarter of the texts carry UTF-8 words."""
    target = rng.randint(30, 120)
    with_utf8 = rng.random() < 0.25
    words = []
    size = 0
    while True:
        pool = UTF8_WORDS if with_utf8 and rng.random() < 0.3 else ASCII_WORDS
        word = rng.choice(pool)
        extra = len(word.encode()) + (1 if words else 0)
        if size + extra > target:
            break
        words.append(word)
        size += extra
    while size < 30:  # the shortest text still has 30 bytes
        words.append("ok")
        size += 3
    if with_utf8 and not any(ord(c) > 127 for w in words for c in w):
        words[-1] = "café"
    return " ".join(words)


def flood_lines(seed, count, nick):
    """The flood: count private messages to nick from random contacts, as wire bytes."""
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        who = contact_nick(rng.randrange(CONTACTS))
        out.append(":%s!%s@im.example PRIVMSG %s :%s\r\n" % (who, who, nick, message_text(rng)))
    return "".join(out).encode()


class FakeGateway:
    """Listens on address:port; serves one connected client at a time.

    contacts_after: "identify" (an account that logs in by itself, as terminal clients use it) or
    "account on" (a client that lists its accounts and switches them on itself)."""

    def __init__(self, address, port, contacts_after="identify"):
        if not address.startswith("127."):
            raise ValueError("the fake gateway listens on loopback only")
        self.contacts_after = contacts_after
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((address, port))
        self.listener.listen(1)
        self.conn = None
        self.nick = None
        self.lock = threading.Lock()
        self.sent_bytes = 0
        self.events = {}  # name -> monotonic time, first occurrence
        self.changed = threading.Condition()
        self.pongs = set()
        self.received = []
        threading.Thread(target=self._serve, daemon=True).start()

    # --- sending -------------------------------------------------------------------------------
    def send(self, data):
        """Sends bytes (whole lines); returns the count of bytes sent so far, this included."""
        if isinstance(data, str):
            data = data.encode()
        with self.lock:
            if self.conn is None:
                return self.sent_bytes
            try:
                self.conn.sendall(data)
            except OSError:
                return self.sent_bytes
            self.sent_bytes += len(data)
            return self.sent_bytes

    def send_chunked(self, data, chunk=65536):
        """Sends a large block in line-aligned chunks, so replies to the client can go between."""
        start = 0
        while start < len(data):
            end = data.rfind(b"\n", start, start + chunk) + 1
            if end <= start:
                end = min(len(data), start + chunk)
            self.send(data[start:end])
            start = end

    def root_says(self, text):
        self.send("%s PRIVMSG %s :%s\r\n" % (ROOT, CHANNEL, text))

    # --- waiting -------------------------------------------------------------------------------
    def _mark(self, name):
        with self.changed:
            self.events.setdefault(name, time.monotonic())
            self.changed.notify_all()

    def wait_event(self, name, timeout):
        deadline = time.monotonic() + timeout
        with self.changed:
            while name not in self.events:
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)
            return self.events[name]

    def marker(self, token, timeout):
        """Sends PING :token and waits for its PONG: the monotonic time of the PONG, or None."""
        self.send("PING :%s\r\n" % token)
        return self.wait_event("pong " + token, timeout)

    # --- serving -------------------------------------------------------------------------------
    def _serve(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            with self.lock:
                self.conn = conn
                self.sent_bytes = 0
            self._mark("connected")
            self._read(conn)
            with self.lock:
                self.conn = None
            self._mark("disconnected")

    def _read(self, conn):
        pending = b""
        while True:
            try:
                data = conn.recv(65536)
            except OSError:
                data = b""
            if not data:
                conn.close()
                return
            pending += data
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                self._handle(line.rstrip(b"\r").decode("utf-8", "replace"))
            if len(pending) > 65536:  # no line end in sight: drop it rather than grow
                pending = b""

    def _handle(self, line):
        self.received.append(line)
        words = line.split(" ")
        command = words[0].upper()
        last = line.split(" :", 1)[1] if " :" in line else words[-1]
        if command == "CAP":
            if len(words) > 1 and words[1].upper() == "LS":
                self.send("%s CAP * LS :\r\n" % SERVER)
            elif len(words) > 1 and words[1].upper() == "REQ":
                self.send("%s CAP * NAK :%s\r\n" % (SERVER, last))
        elif command == "NICK":
            self.nick = last.lstrip(":")
        elif command == "USER":
            self._welcome()
        elif command == "JOIN" and CHANNEL in line:
            self._join()
        elif command == "MODE" and len(words) >= 2 and words[1] == CHANNEL:
            if len(words) == 2:
                self.send("%s 324 %s %s +t\r\n" % (SERVER, self.nick, CHANNEL))
            elif words[2].lstrip("+") == "b":
                self.send("%s 368 %s %s :End of Channel Ban List\r\n" % (SERVER, self.nick, CHANNEL))
        elif command == "WHO":
            self._who(words[1] if len(words) > 1 else CHANNEL)
        elif command == "PING":
            self.send("%s PONG gateway.example :%s\r\n" % (SERVER, last))
        elif command == "PONG":
            self._mark("pong " + last)
        elif command == "PRIVMSG" and len(words) > 1 and words[1] == CHANNEL:
            self._control(last)

    def _welcome(self):
        n = self.nick
        self.send(
            "".join([
                "%s 001 %s :Welcome to the fake gateway %s\r\n" % (SERVER, n, n),
                "%s 002 %s :Host gateway.example is running a benchmark server\r\n" % (SERVER, n),
                "%s 003 %s :This server was created today\r\n" % (SERVER, n),
                "%s 004 %s gateway.example bench abiswRo ntC\r\n" % (SERVER, n),
                "%s 005 %s PREFIX=(ohv)@%%+ CHANTYPES=&# CHANMODES=,,,imnpstC NETWORK=Bench "
                "CASEMAPPING=rfc1459 NICKLEN=24 :are supported by this server\r\n" % (SERVER, n),
                "%s 375 %s :- gateway.example Message Of The Day -\r\n" % (SERVER, n),
                "%s 372 %s :- A fake gateway for measuring clients.\r\n" % (SERVER, n),
                "%s 376 %s :End of /MOTD command\r\n" % (SERVER, n),
        ]))

    def _join(self):
        n = self.nick
        self.send("".join([
            ":%s!%s@client.example JOIN :%s\r\n" % (n, n, CHANNEL),
            "%s 332 %s %s :Welcome to the control channel\r\n" % (SERVER, n, CHANNEL),
            "%s 353 %s = %s :@root %s\r\n" % (SERVER, n, CHANNEL, n),
            "%s 366 %s %s :End of /NAMES list\r\n" % (SERVER, n, CHANNEL),
        ]))
        self._mark("joined")
        self._maybe_contacts()

    def _who(self, target):
        n = self.nick
        self.send("".join([
            "%s 352 %s %s root gateway.example gateway.example root H@ :0 Gateway root\r\n"
            % (SERVER, n, CHANNEL),
            "%s 352 %s %s %s client.example gateway.example %s H :0 %s\r\n" % (SERVER, n, CHANNEL, n, n, n),
            "%s 315 %s %s :End of /WHO list\r\n" % (SERVER, n, target),
        ]))

    def _control(self, text):
        command = text.strip()
        if command.startswith("identify"):
            self.root_says("Password accepted")
            self._mark("identified")
            self._maybe_contacts()
        elif command == "account list":
            self.root_says(" 0 (jabber): jabber, %s@im.example" % self.nick)
            self.root_says("End of account list")
        elif command.startswith("account on"):
            self.root_says("jabber - Logging in: Logged in")
            self._mark("account on")
            self._maybe_contacts()

    def _maybe_contacts(self):
        needed = ["joined", "identified"] + (["account on"] if self.contacts_after == "account on" else [])
        with self.changed:
            if any(name not in self.events for name in needed) or "contacts" in self.events:
                return
            self.events["contacts"] = time.monotonic()
            self.changed.notify_all()
        lines = []
        for index in range(CONTACTS):
            c = contact_nick(index)
            lines.append(":%s!%s@im.example JOIN :%s\r\n" % (c, c, CHANNEL))
            lines.append("%s MODE %s +v %s\r\n" % (SERVER, CHANNEL, c))
        self.send("".join(lines))

    def close(self):
        try:
            self.listener.shutdown(socket.SHUT_RDWR)  # wakes the accepting thread
        except OSError:
            pass
        try:
            self.listener.close()
        except OSError:
            pass
        with self.lock:
            if self.conn is not None:
                try:
                    self.conn.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
