// The public login servers of the IM networks that "account add" names for the gateway.
#pragma once

// AIM's OSCAR login server.
inline constexpr const char* aimLoginHost = "login.oscar.aol.com";
// ICQ's login server; also how an OSCAR line of the gateway's account list is told to be ICQ.
inline constexpr const char* icqLoginHost = "login.icq.com";
// Google Talk's XMPP server (direct TLS on port 5223).
inline constexpr const char* gtalkServerHost = "talk.google.com";
// The domain of Google Talk accounts: the user name "joe" logs in as "joe@gmail.com".
inline constexpr const char* gtalkMailDomain = "gmail.com";
