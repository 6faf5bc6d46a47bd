#!/usr/bin/python3
"""The demo's XMPP contacts, each a real XMPP client of the demo's own server on loopback:
alice greets the demo user whenever the user comes online, echo answers every message with
"echo: " and its text, bob goes away and comes back now and then. Every message a contact
receives is written to the received log, one line each: contact, sender (bare address) and the
text with backslash, carriage return and line feed escaped, so a test can compare it byte for byte.
Once all three are online, "ready" is written to the ready file."""

import argparse
import asyncio
import signal
import sys

import slixmpp

GREETING = "hi {user}! Welcome to wembo. Write to echo, it answers everything."
AWAY_TEXT = "out for a walk"


def escaped(text):
    return text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


class contact(slixmpp.ClientXMPP):
    """One contact: logs in, shows itself available, logs what it receives."""

    def __init__(self, name, options, log):
        super().__init__(f"{name}@{options.domain}/demo", options.password)
        self.name = name
        self.options = options
        self.log = log
        self.online = asyncio.get_event_loop().create_future()
        # The demo server is on loopback: never ask a name server where the domain is.
        self.use_aiodns = False
        self.add_event_handler("session_start", self.started)
        self.add_event_handler("message", self.received)

    async def get_dns_records(self, domain, port=None):
        return [(self.options.address, self.options.address, self.options.port)]

    async def started(self, _event):
        self.send_presence()
        await self.get_roster()
        if not self.online.done():
            self.online.set_result(True)

    def received(self, message):
        if message["type"] not in ("chat", "normal") or not message["body"]:
            return
        sender = message["from"].bare
        self.log.write(f"{self.name} {sender} {escaped(message['body'])}\n")
        self.log.flush()
        self.answer(message)

    def answer(self, message):
        pass

    def start(self):
        self.connect((self.options.address, self.options.port), force_starttls=False, disable_starttls=True)


class echoContact(contact):
    def answer(self, message):
        self.send_message(mto=message["from"], mbody="echo: " + message["body"], mtype="chat")


class greetingContact(contact):
    def __init__(self, name, options, log):
        super().__init__(name, options, log)
        self.add_event_handler("got_online", self.cameOnline)

    def cameOnline(self, presence):
        user = presence["from"]
        if user.bare != self.options.user:
            return
        # A moment later, as a person would: the user's contacts list is there by then.
        self.loop.call_later(self.options.greet_after, self.greet, user.bare)

    def greet(self, user):
        self.send_message(mto=user, mbody=GREETING.format(user=user.split("@")[0]), mtype="chat")


class roamingContact(contact):
    async def started(self, event):
        await super().started(event)
        asyncio.ensure_future(self.roam())

    async def roam(self):
        while True:
            await asyncio.sleep(self.options.roam_seconds)
            self.send_presence(pshow="away", pstatus=AWAY_TEXT)
            await asyncio.sleep(self.options.roam_seconds)
            self.send_presence()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--address", default="127.0.0.1", help="the XMPP server's loopback address")
    parser.add_argument("--port", type=int, default=5222)
    parser.add_argument("--domain", default="localhost")
    parser.add_argument("--password", required=True, help="every contact's password")
    parser.add_argument("--user", required=True, help="the demo user's address (user@domain)")
    parser.add_argument("--received", required=True, help="the received log")
    parser.add_argument("--ready", required=True, help="written once every contact is online")
    parser.add_argument("--greet-after", type=float, default=0.5)
    parser.add_argument("--roam-seconds", type=float, default=20)
    options = parser.parse_args()
    if not options.address.startswith("127."):
        sys.exit("contacts: the demo's XMPP server must be on a loopback address")

    loop = asyncio.get_event_loop()
    with open(options.received, "a", encoding="utf-8") as log:
        contacts = [greetingContact("alice", options, log), roamingContact("bob", options, log),
                    echoContact("echo", options, log)]
        for c in contacts:
            c.start()
        stopped = loop.create_future()
        for number in (signal.SIGTERM, signal.SIGINT):
            loop.add_signal_handler(number, lambda: stopped.done() or stopped.set_result(True))

        async def run():
            try:
                await asyncio.wait_for(asyncio.gather(*(c.online for c in contacts)), 20)
            except asyncio.TimeoutError:
                print("contacts: not every contact logged in within 20 s", file=sys.stderr)
                return 1
            with open(options.ready, "w", encoding="utf-8") as ready:
                ready.write("ready\n")
            await stopped
            for c in contacts:
                c.disconnect(wait=0.5)
            await asyncio.sleep(0.2)
            # The library's own tasks end here rather than with warnings at the loop's close.
            others = [t for t in asyncio.all_tasks() if t is not asyncio.current_task()]
            for task in others:
                task.cancel()
            await asyncio.gather(*others, return_exceptions=True)
            return 0

        return loop.run_until_complete(run())


if __name__ == "__main__":
    sys.exit(main())
