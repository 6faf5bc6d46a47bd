// The public login servers of the IM networks that the gateway is told to log in to.
#pragma once

// AIM's OSCAR login server.
inline constexpr const char* aimLoginHost = "login.oscar.aol.com";
// ICQ's login server; also how an OSCAR line of the gateway's account list is told to be ICQ.
inline constexpr const char* icqLoginHost = "login.icq.com";
// Google Talk's XMPP server, reached with direct TLS (not STARTTLS) on its own port.
inline constexpr const char* gtalkServerHost = "talk.google.com";
inline constexpr int gtalkServerPort = 5223;
// The domain of Google Talk accounts: the user name "joe" logs in as "joe@gmail.com".
inline constexpr const char* gtalkMailDomain = "gmail.com";
