#!/usr/bin/python3
"""Sets up the demo user on the gateway with the gateway's own commands, over IRC: registers the
nick (accounts are not switched on at identify: the client does that), adds the XMPP account (server on loopback, TLS off: the demo's XMPP server has no
certificate), switches it on, waits until it has logged in, saves and quits. Every line sent and
received goes to standard output. Ends with status 1 and the reason when an answer is missing or
is a refusal."""

import argparse
import socket
import sys
import time

CONTROL = "&bitlbee"


class session:
    def __init__(self, address, port, deadline):
        self.deadline = deadline
        self.sock = socket.create_connection((address, port), timeout=5)
        self.pending = b""

    def send(self, line):
        print("C> " + line, flush=True)
        self.sock.sendall(line.encode() + b"\r\n")

    def lines(self):
        while True:
            while b"\r\n" in self.pending:
                line, self.pending = self.pending.split(b"\r\n", 1)
                text = line.decode("utf-8", "replace")
                print("S> " + text, flush=True)
                yield text
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the gateway did not answer in time")
            self.sock.settimeout(left)
            data = self.sock.recv(4096)
            if not data:
                raise ConnectionError("the gateway closed the connection")
            self.pending += data

    def wait(self, wanted, refusals=()):
        """Reads until a line holds one of the wanted texts; a refusal ends the set-up."""
        for line in self.lines():
            if line.startswith("PING "):
                self.send("PONG " + line[5:])
            for refusal in refusals:
                if refusal in line:
                    raise RuntimeError(f"the gateway refused: {line}")
            if any(text in line for text in wanted):
                return line
        return None

    def command(self, text, wanted, refusals=()):
        self.send(f"PRIVMSG {CONTROL} :{text}")
        return self.wait(wanted, refusals)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--address", required=True, help="the gateway's loopback address")
    parser.add_argument("--port", type=int, default=6667)
    parser.add_argument("--nick", required=True)
    parser.add_argument("--password", required=True, help="the nick's password on the gateway")
    parser.add_argument("--xmpp-user", required=True, help="user@domain")
    parser.add_argument("--xmpp-password", required=True)
    parser.add_argument("--xmpp-server", required=True, help="the XMPP server's loopback address")
    parser.add_argument("--xmpp-port", type=int, default=5222)
    parser.add_argument("--seconds", type=float, default=20, help="time limit for the whole set-up")
    options = parser.parse_args()
    for address in (options.address, options.xmpp_server):
        if not address.startswith("127."):
            sys.exit(f"provision: {address} is not a loopback address")

    try:
        irc = session(options.address, options.port, time.monotonic() + options.seconds)
        irc.send(f"NICK {options.nick}")
        irc.send(f"USER {options.nick} 0 * :{options.nick}")
        irc.wait([f" 366 {options.nick} {CONTROL} "])
        irc.command(f"register {options.password}", ["Account successfully created"],
                    ["Nick is already registered", "Error registering"])
        # The client switches the accounts on itself once it has read the account list.
        irc.command("set auto_connect false", ["auto_connect = `false'"])
        irc.command(f"account add jabber {options.xmpp_user} {options.xmpp_password}",
                    ["Account successfully added"], ["Unknown protocol"])
        # Server before "account on", or the gateway asks a name server for the domain.
        irc.command(f"account jabber set server {options.xmpp_server}", ["server = `"])
        irc.command(f"account jabber set port {options.xmpp_port}", ["port = `"], ["Illegal"])
        irc.command("account jabber set tls false", ["tls = `false'"])
        irc.command("account on", ["Logging in: Logged in"], ["Login error", "Error:"])
        irc.command("save", ["Configuration saved"])
        irc.send("QUIT :set up")
        irc.wait(["ERROR :Closing link"])
    except (OSError, TimeoutError, ConnectionError, RuntimeError) as problem:
        print(f"provision: {problem}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
