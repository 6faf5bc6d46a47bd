-- The demo's XMPP server: loopback only, no certificate (so no TLS), no links to other servers,
-- no HTTP, plain authentication (allowed unencrypted because nothing leaves this machine).
-- demo/stack.sh fills in @FOLDER@, @ADDRESS@ and @PORT@.
run_as_root = true
pidfile = "@FOLDER@/prosody.pid"
data_path = "@FOLDER@/data"
certificates = "@FOLDER@/certs"
interfaces = { "@ADDRESS@" }
local_interfaces = { "@ADDRESS@" }
c2s_ports = { @PORT@ }
c2s_direct_tls_ports = { }
s2s_ports = { }
component_ports = { }
http_ports = { }
https_ports = { }
c2s_require_encryption = false
allow_unencrypted_plain_auth = true
authentication = "internal_plain"
allow_registration = false
modules_enabled = { "roster"; "saslauth"; "disco"; "ping"; }
modules_disabled = { "s2s"; "offline"; }
log = { info = "@FOLDER@/prosody.log"; }
VirtualHost "localhost"
