// Starting and stopping the real gateway and the XMPP server for the real-gateway tests.
#include "tests/real-gateway/gatewayStack.h"

#include "tests/support/loopbackAddress.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Absolute paths; missingProgram checks each for execute permission before any test starts it.
constexpr const char* bitlbeeProgram = "/usr/sbin/bitlbee";
constexpr const char* prosodyProgram = "/usr/bin/prosody";
constexpr const char* stunnelProgram = "/usr/bin/stunnel4";

// Truncates any earlier content; the stream's state after the write makes a failed open or write
// return false.
bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// A file that cannot be opened yields an empty string, so logs() still works for programs never
// started.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs program with its output in logPath. The child dies with the test program (even when
// that is killed), so no gateway outlives a crashed test.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& logPath) {
  // The pointers point into arguments' own strings, which stay alive until execv replaces the
  // child.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Taken before fork: if the parent dies before prctl runs, no death signal will come, and the
  // child then sees a different parent and exits.
  pid_t parent = getpid();
  pid_t pid = fork();
  // The parent gets the child's pid, or -1 when fork fails; every caller checks for a negative
  // pid.
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  // When the log cannot be opened, the child keeps the test program's output.
  int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int none = open("/dev/null", O_RDONLY);
  if (log >= 0) {
    dup2(log, 1);
    dup2(log, 2);
  }
  if (none >= 0) dup2(none, 0);
  execv(argv[0], argv.data());
  // Reached only if execv fails; the child exits 127, which waitUntilListening sees as the process
  // ending.
  _exit(127);
}

bool exited(pid_t pid) {
  int status = 0;
  // WNOHANG returns 0 while the child runs; when it has ended, this call also reaps it.
  return waitpid(pid, &status, WNOHANG) == pid;
}

// Takes the pid by reference and sets it to -1, so a second stop of the same process (stop() and
// then the destructor) does nothing.
void stopProcess(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // TERM gets up to 3 s, checked every 10 ms, before KILL.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  bool gone = false;
  while (!(gone = exited(pid)) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!gone) {
    kill(pid, SIGKILL);
    int status = 0;
    // Blocking wait after KILL reaps the child so it does not linger as a zombie.
    waitpid(pid, &status, 0);
  }
  pid = -1;
}

// A single probe connection, closed at once: used both to find a port already taken before start
// and to see a started server listening.
bool accepts(const std::string& address, int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &to.sin_addr);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  close(fd);
  return ok;
}

// Waits until address:port accepts connections, or the process ends, or 5 s pass.
bool waitUntilListening(pid_t pid, const std::string& address, int port) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    if (accepts(address, port)) return true;
    int status = 0;
    // An ended process (such as an execv failure) returns false early instead of waiting out the 5
    // s.
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string account(const std::string& password) {
  // A Prosody account file as a Lua table; account("mepw") gives a table whose "password" is
  // "mepw".
  return "return {\n\t[\"password\"] = \"" + password + "\";\n};\n";
}

std::string roster(const std::string& contact) {
  // The [false] entry holds the roster's version and pending list; the contact is subscribed both
  // ways.
  return "return {\n\t[false] = { [\"version\"] = 1; [\"pending\"] = {}; };\n\t[\"" + contact +
         "\"] = { [\"subscription\"] = \"both\"; [\"groups\"] = {}; };\n};\n";
}

// An XMPP server's configuration: listening on address:port alone, with its state under folder
// (which ends in '/'), serving the given domains. No certificate (so no TLS), no server-to-server
// links, no HTTP.
std::string prosodyConfig(const std::string& folder, const std::string& address, int port,
                          const std::vector<std::string>& domains) {
  // folder is joined with no separator, so it must end in '/': "/tmp/x/prosody/" gives the pid
  // file "/tmp/x/prosody/prosody.pid".
  std::string config = "run_as_root = true\npidfile = \"" + folder + "prosody.pid\"\ndata_path = \"" + folder +
                       "data\"\ncertificates = \"" + folder + "certs\"\ninterfaces = { \"" + address +
                       "\" }\nlocal_interfaces = { \"" + address + "\" }\nc2s_ports = { " + std::to_string(port) +
                       " }\nc2s_direct_tls_ports = { }\ns2s_ports = { }\ncomponent_ports = { }\n"
                       "http_ports = { }\nhttps_ports = { }\nc2s_require_encryption = false\n"
                       "allow_unencrypted_plain_auth = true\nauthentication = \"internal_plain\"\n"
                       "allow_registration = false\n"
                       "modules_enabled = { \"roster\"; \"saslauth\"; \"disco\"; \"ping\"; }\n"
                       "modules_disabled = { \"s2s\"; \"offline\"; }\nlog = { warn = \"" + folder +
                       "prosody.log\"; }\n";
  // Each domain becomes a VirtualHost of its own.
  for (const std::string& domain : domains) config += "VirtualHost \"" + domain + "\"\n";
  return config;
}

// The user "me" and a contact "alice" of domain, each on the other's roster, in an XMPP server's
// data folder (which ends in '/').
bool writeTwinDomain(const std::string& data, const std::string& domain) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const char* sub : {"accounts", "roster"}) fs::create_directories(data + domain + "/" + sub, error);
  const std::string d = data + domain + "/";
  // "me" has the password mepw and "alice" alicepw; each is put on the other's roster, as in
  // "alice@north".
  return !error && writeFile(d + "accounts/me.dat", account("mepw")) &&
         writeFile(d + "accounts/alice.dat", account("alicepw")) &&
         writeFile(d + "roster/me.dat", roster("alice@" + domain)) &&
         writeFile(d + "roster/alice.dat", roster("me@" + domain));
}

}  // namespace

std::string gatewayStack::missingProgram() {
  // Checks four programs in order, openssl included, and returns the path of the first one that
  // cannot be executed.
  for (const char* program : {bitlbeeProgram, prosodyProgram, stunnelProgram, "/usr/bin/openssl"}) {
    if (access(program, X_OK) != 0) return program;
  }
  return {};
}

std::string gatewayStack::writeFiles() {
  char pattern[] = "/tmp/wembo-real-gateway-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's path.
  if (mkdtemp(pattern) == nullptr) return "cannot make a temporary folder";
  // Set before any later step can fail, so stop() removes a partly written folder too.
  tempFolder = pattern;
  namespace fs = std::filesystem;
  std::error_code error;
  // prosody-second/data is not listed here; writeTwinDomain creates it.
  for (const char* sub : {"bitlbee/users", "prosody/certs", "prosody/data/localhost/accounts",
                          "prosody/data/localhost/roster", "prosody-second/certs"}) {
    fs::create_directories(tempFolder + "/" + sub, error);
    if (error) return "cannot make " + tempFolder + "/" + sub;
  }
  const std::string b = tempFolder + "/bitlbee/";
  const std::string p = tempFolder + "/prosody/";
  const std::string data = p + "data/localhost/";
  // HostName keeps the gateway from looking up a name for its own address; the user file
  // folder and the pid file are ours alone.
  bool ok = writeFile(b + "bitlbee.conf",
                      "[settings]\nRunMode = Daemon\nDaemonInterface = " + listenAddress +
                          "\nDaemonPort = " + std::to_string(ircPort) +
                          "\nAuthMode = Open\nHostName = localhost\nConfigDir = " + b +
                          "users\nMotdFile = " + b + "motd.txt\n[defaults]\n") &&
            writeFile(b + "motd.txt", "Test gateway.\n") &&
            writeFile(p + "prosody.cfg.lua",
                      prosodyConfig(p, listenAddress, xmppPort, {"localhost", gatewayStack::firstTwinDomain})) &&
            writeFile(data + "accounts/alice.dat", account("alicepw")) &&
            writeFile(data + "accounts/bob.dat", account("bobpw")) &&
            // carol is on nobody's roster: to alice she is a stranger.
            writeFile(data + "accounts/carol.dat", account("carolpw")) &&
            writeFile(data + "roster/alice.dat", roster("bob@localhost")) &&
            writeFile(data + "roster/bob.dat", roster("alice@localhost")) &&
            writeTwinDomain(p + "data/", firstTwinDomain) &&
            writeFile(tempFolder + "/prosody-second/prosody.cfg.lua",
                      prosodyConfig(tempFolder + "/prosody-second/", listenAddress, secondXmppPort, {secondTwinDomain})) &&
            writeTwinDomain(tempFolder + "/prosody-second/data/", secondTwinDomain);
  return ok ? std::string() : "cannot write the configuration in " + tempFolder;
}

std::string gatewayStack::start() {
  // A new address for each start; the port probe below still catches anything already listening on
  // it.
  listenAddress = ownLoopbackAddress();
  for (int port : {ircPort, tlsPort, xmppPort, secondXmppPort}) {
    if (accepts(listenAddress, port)) return listenAddress + ":" + std::to_string(port) + " is already taken";
  }
  // Order matters: files, then the XMPP server, then the gateway, then the TLS front, which is
  // given ircPort to connect to.
  if (std::string failure = writeFiles(); !failure.empty()) return failure;
  if (std::string failure = startXmppServer(); !failure.empty()) return failure;
  if (std::string failure = startGateway(); !failure.empty()) return failure;
  // The roots folder is both the front's working folder and the place of the ca-extra.crt roots
  // file it is given.
  const std::string t = rootsFolder();
  frontPid = spawn({"/bin/bash", std::string(WEMBO_SOURCE_DIR) + "/demo/tlsFront.sh", "--folder", t, "--address",
                    listenAddress, "--accept", std::to_string(tlsPort), "--connect", std::to_string(ircPort),
                    "--roots", t + "/ca-extra.crt"},
                   tempFolder + "/tls.log");
  // Each failure message carries every program's output so far.
  if (frontPid < 0 || !waitUntilListening(frontPid, listenAddress, tlsPort)) {
    return "the TLS front did not start on " + listenAddress + ":" + std::to_string(tlsPort) + logs();
  }
  return {};
}

// The pid is written through the reference, so the matching stop call finds the process.
std::string gatewayStack::startProsody(const std::string& folder, int port, pid_t& pid) {
  const std::string p = tempFolder + "/" + folder + "/";
  // Output goes to stdout.log in that server's folder, where logs() reads it.
  pid = spawn({prosodyProgram, "--config", p + "prosody.cfg.lua", "-F"}, p + "stdout.log");
  if (pid < 0 || !waitUntilListening(pid, listenAddress, port)) {
    return "the XMPP server of " + folder + " did not start on " + listenAddress + ":" + std::to_string(port) + logs();
  }
  return {};
}

std::string gatewayStack::startXmppServer() { return startProsody("prosody", xmppPort, prosodyPid); }

void gatewayStack::stopXmppServer() { stopProcess(prosodyPid); }

std::string gatewayStack::startSecondXmppServer() {
  return startProsody("prosody-second", secondXmppPort, secondProsodyPid);
}

void gatewayStack::stopSecondXmppServer() { stopProcess(secondProsodyPid); }

std::string gatewayStack::startGateway() {
  const std::string b = tempFolder + "/bitlbee/";
  // The pid file stays inside the temporary gateway folder, which stop() removes.
  bitlbeePid = spawn({bitlbeeProgram, "-c", b + "bitlbee.conf", "-D", "-n", "-P", b + "bitlbee.pid"},
                     b + "stdout.log");
  if (bitlbeePid < 0 || !waitUntilListening(bitlbeePid, listenAddress, ircPort)) {
    return "the gateway did not start on " + listenAddress + ":" + std::to_string(ircPort) + logs();
  }
  return {};
}

void gatewayStack::stopGateway() { stopProcess(bitlbeePid); }

std::string gatewayStack::logs() const {
  // Files that do not exist read as empty, so a second XMPP server never started shows only its
  // heading.
  return "\n--- gateway output:\n" + readFile(tempFolder + "/bitlbee/stdout.log") +
         "--- TLS front output:\n" + readFile(tempFolder + "/tls.log") +
         "--- XMPP server output:\n" + readFile(tempFolder + "/prosody/stdout.log") +
         readFile(tempFolder + "/prosody/prosody.log") + "--- second XMPP server output:\n" +
         readFile(tempFolder + "/prosody-second/stdout.log") + readFile(tempFolder + "/prosody-second/prosody.log");
}

// Stops in reverse order of start, front first; pids still at -1 are skipped.
void gatewayStack::stop() {
  stopProcess(frontPid);
  stopProcess(bitlbeePid);
  stopProcess(prosodyPid);
  stopProcess(secondProsodyPid);
  // Cleared after removal so a later stop, such as the destructor's, removes nothing; removal
  // errors are ignored.
  if (!tempFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(tempFolder, ignored);
    tempFolder.clear();
  }
}
