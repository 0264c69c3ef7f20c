// LAN discovery on 127.0.0.1 with the emulated responder: the golden datagram, the answer's
// sender, who may send it (only the asked address of a unicast search; the first host of a
// broadcast one, a second one named), every way to reach the address dialog (no answer, an
// empty answer, a reply port held by another socket) and the dialog's checks; and once the
// shipped broadcast address between two network namespaces that the test makes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "platform/program_settings.h"
#include "remote/lan_discovery.h"
#include "remote/remote_settings.h"
#include "support/discovery_responder.h"
#include "support/record_bytes.h"
#include "support/recording_reporter.h"
#include "support/scripted_address_prompt.h"
#include "support/tcp_peer_io.h"
#include "support/temp_program_folder.h"

namespace {

using namespace std::chrono_literals;

// The datagram the tests expect the program to send, compared with what the responder received and
// with discovery_datagram's output.
std::vector<std::uint8_t> golden_datagram()
{
    return zero_padded({0x30, 0x31, 0x30, 0x32, 0x30, 0x33, 0x30, 0x34, 0x30, 0x35, 0x30, 0x36, 0x30, 0x37, 0x30, 0x38}, 256);
}

bool ends_with(const std::string& s, const std::string& tail)
{
    // The size check comes first, so compare is never given a start position past the string's
    // start.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class LanDiscoveryTest : public ::testing::Test {
protected:
    LanDiscoveryTest()
    {
        // Short waits keep each search quick. Tests that need the other host's datagrams or a
        // second answer lengthen them.
        timings.discovery_wait = 500ms;
        timings.found_wait = 50ms;
        timings.discovery_slice = 20ms;
    }
    // Every search uses the same identity, so the responder should always receive golden_datagram.
    // By default it is never cancelled.
    std::string discover(const DiscoveryEndpoints& endpoints, std::function<bool()> cancelled = [] { return false; })
    {
        return discover_panel("0102030405060708", endpoints, timings, cancelled);
    }
    DiscoveryEndpoints to(int port) const { return {"127.0.0.1", port, "127.0.0.1", reply_port}; }
    // Matches by ending, so whatever the reporter puts before a logged line does not matter.
    bool logged(const std::string& line) const
    {
        for (const std::string& l : reporter.log_lines())
            if (ends_with(l, line)) return true;
        return false;
    }

    RemoteTimings timings;
    RecordingReporter reporter;
    // Chosen once per test, and shared by the responder's script and the search's endpoints.
    int reply_port = free_loopback_udp_port();
};

} // namespace

TEST(DiscoveryDatagram, IsTheIdentityAndZeros)
{
    const auto datagram = discovery_datagram("0102030405060708");
    EXPECT_EQ(std::vector<std::uint8_t>(datagram.begin(), datagram.end()), golden_datagram());
    const auto long_identity = discovery_datagram("0102030405060708FFFF");
    // An identity longer than 16 characters adds nothing after the 16th byte of the datagram.
    EXPECT_EQ(long_identity[16], 0x00) << "only the first 16 characters";
}

TEST(DiscoveryDatagram, WaitForReadableGivesReadyTimeOutOrError)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, fds), 0);
    // Nothing written yet gives 0, written data gives 1, and a closed descriptor gives -1.
    EXPECT_EQ(wait_socket_readable(fds[0], 0, 20'000), 0);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    EXPECT_EQ(wait_socket_readable(fds[0], 1, 0), 1);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(wait_socket_readable(fds[0], 0, 1000), -1);
}

TEST_F(LanDiscoveryTest, TheFirstAnswerNamesThePanel)
{
    struct AnswerCase {
        const char* name;
        std::vector<std::uint8_t> answer;
    };
    // A short answer and one longer than 1500 bytes must both name the sender's address.
    for (const AnswerCase& c : {AnswerCase{"a few bytes", {'L', 'U', 'M'}},
                                AnswerCase{"2000 bytes, cut to 1500", std::vector<std::uint8_t>(2000, 0x41)}}) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        ResponderScript script;
        script.reply_port = reply_port;
        script.answer = c.answer;
        // The responder answers after a short delay, so the search is already waiting for the
        // answer.
        script.delay = 50ms;
        DiscoveryResponder responder(script);
        ASSERT_TRUE(responder.ready());
        ScriptedAddressPrompt prompt;

        EXPECT_EQ(discover(to(responder.port())), "127.0.0.1");

        ASSERT_EQ(responder.received().size(), 1u);
        EXPECT_EQ(responder.received()[0].bytes, golden_datagram());
        EXPECT_EQ(reporter.statuses(), (std::vector<std::string>{"Trwa wyszukiwanie centrali w lokalnej sieci ...",
                                                                 "Wykryto centralę na adresie:127.0.0.1"}));
        EXPECT_EQ(reporter.info_beeps(), 1);
        // A found panel never opens the address dialog, and nothing is logged.
        EXPECT_TRUE(prompt.shown().empty());
        EXPECT_TRUE(reporter.log_lines().empty());
    }
}

TEST(DiscoveryAddress, ABroadcastIsToldByItsRuleNotByItsLastByte)
{
    struct AddressCase {
        const char* address;
        bool group;
    };
    // The broadcast addresses of this computer's subnets, passed in so that the /24, /16 and /25
    // cases are judged against them.
    const std::vector<std::string> local_broadcasts = {"192.168.1.255", "10.20.255.255", "172.16.4.127"};
    const AddressCase cases[] = {
        {"255.255.255.255", true},   // the limited broadcast, shipped
        {"192.168.1.255", true},     // a /24 of this computer
        {"10.20.255.255", true},     // a /16: not ".255" alone
        {"172.16.4.127", true},      // a /25: no ".255" at all
        {"224.0.0.1", true},         // multicast: any member may answer
        {"239.255.255.250", true},
        {"192.168.3.255", false},    // an ordinary host of a /23, or a subnet the computer is not on
        {"127.0.0.1", false},
        {"192.168.1.20", false},
        {"0.0.0.0", false},
        {"not an address", false},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.address);
        // A group address is a limited broadcast, a multicast address or one of the local
        // broadcasts, whatever its last byte.
        EXPECT_EQ(is_group_address(c.address, local_broadcasts), c.group);
    }
}

// Asked at 127.0.0.1 while 127.0.0.9 sends at the reply port: its datagrams are logged once and
// ignored, the panel's own answer (held until the program has logged the other sender) is taken,
// or, when none comes, the search ends as if no one had answered.
TEST_F(LanDiscoveryTest, AUnicastSearchCountsOnlyTheAskedAddress)
{
    struct SenderCase {
        const char* name;
        bool panel_answers;
        std::string result;
        std::string last_status;
        std::size_t dialogs;
    };
    const SenderCase cases[] = {
        {"another host, then the panel", true, "127.0.0.1", "Wykryto centralę na adresie:127.0.0.1", 0},
        {"another host only", false, "", "Nie wykryto centrali o takim ID, włącz tryb serwisowy", 1},
    };
    const std::string ignored_line =
        "Pominięto odpowiedź z adresu 127.0.0.9: liczy się tylko odpowiedź z adresu, do którego wysłano zapytanie.";
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        // When the panel answers, its answer ends the search early, so the long wait only bounds a
        // failure. Without it, 2 s is the whole search.
        timings.discovery_wait = c.panel_answers ? 20'000ms : 2'000ms;   // the panel's answer ends it early
        UnaskedSender other("127.0.0.9", reply_port);
        ASSERT_TRUE(other.ready()) << "127.0.0.9 on the loopback interface";
        ResponderScript script;
        script.reply_port = reply_port;
        script.silent = !c.panel_answers;
        // The panel answers only after the other host's datagram was logged, so the unasked sender
        // is certain to be seen first.
        script.answer_when = [&] { return logged(ignored_line); };
        DiscoveryResponder panel(script);
        ASSERT_TRUE(panel.ready());
        // The dialog, reached only when no answer is taken, is cancelled.
        ScriptedAddressPrompt prompt({std::nullopt});

        EXPECT_EQ(discover(to(panel.port())), c.result);

        EXPECT_EQ(reporter.statuses().back(), c.last_status);
        EXPECT_EQ(prompt.shown().size(), c.dialogs);
        // The other host sent more than once, yet the log names it exactly once.
        EXPECT_GT(other.sent(), 1);
        int ignored = 0;
        for (const std::string& l : reporter.log_lines()) ignored += ends_with(l, ignored_line);
        EXPECT_EQ(ignored, 1) << "once, however often it sent";
        EXPECT_TRUE(reporter.messages().empty());
    }
}

// A broadcast search on loopback (the rule forced): the first host that answers is taken as
// before; a second host that answers during the pause after it is named beside it, and the
// search still ends with the first one after the whole pause.
TEST_F(LanDiscoveryTest, ABroadcastSearchTakesTheFirstHostAndNamesASecond)
{
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "a second host answers" : "one host answers");
        reporter.clear();
        // A 3000 ms pause after the first answer gives the second host time to send, even under
        // load.
        timings.found_wait = second ? 3000ms : 50ms;   // room for the second host under load
        ResponderScript script;
        script.reply_port = reply_port;
        DiscoveryResponder panel(script);
        ASSERT_TRUE(panel.ready());
        const std::string found_status = "Wykryto centralę na adresie:127.0.0.1";
        std::unique_ptr<UnaskedSender> other;
        if (second) {
            // The second host sends only once the first host's address is reported, so its
            // datagrams arrive during the pause after the first answer.
            other = std::make_unique<UnaskedSender>("127.0.0.9", reply_port, [&] {
                const auto statuses = reporter.statuses();
                return std::find(statuses.begin(), statuses.end(), found_status) != statuses.end();
            });
            ASSERT_TRUE(other->ready());
        }
        ScriptedAddressPrompt prompt;
        DiscoveryEndpoints endpoints = to(panel.port());
        // The broadcast rule is forced here, since a loopback address would otherwise count as a
        // unicast search.
        endpoints.group = true;

        EXPECT_EQ(discover(endpoints), "127.0.0.1");

        EXPECT_EQ(reporter.statuses().back(), found_status);
        EXPECT_EQ(reporter.info_beeps(), 1);
        EXPECT_TRUE(prompt.shown().empty());
        if (second) {
            // The second host is named in one message that keeps earlier messages, and the first
            // host stays the result.
            ASSERT_EQ(reporter.messages().size(), 1u) << "named once, however often it sent";
            EXPECT_EQ(reporter.messages()[0].caption, "Połączenie zdalne");
            EXPECT_EQ(reporter.messages()[0].line, "Odpowiedziało więcej niż jedno urządzenie: 127.0.0.1 i 127.0.0.9. "
                                                   "Wybrano pierwsze; sprawdź, czy to właściwa centrala.");
            EXPECT_FALSE(reporter.messages()[0].clear);
        } else {
            // Repeated answers from the same address count as one host, so no message is shown.
            EXPECT_TRUE(reporter.messages().empty()) << "the panel's repeated answers are one host";
        }
        EXPECT_TRUE(reporter.log_lines().empty());
    }
}

TEST_F(LanDiscoveryTest, NoAnswerOrAnEmptyOneOpensTheAddressDialog)
{
    struct NoPanelCase {
        const char* name;
        bool responder;
        const char* log_line;   // nullptr: none
    };
    const NoPanelCase cases[] = {
        {"no responder", false, nullptr},
        {"an empty datagram", true, "Server: Connection closed with error code: 0"},
    };
    for (const NoPanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        ResponderScript script;
        script.reply_port = reply_port;
        // An empty answer. In the first case no responder is made, so this script is unused.
        script.answer = {};
        std::unique_ptr<DiscoveryResponder> responder;
        if (c.responder) responder = std::make_unique<DiscoveryResponder>(script);
        ScriptedAddressPrompt prompt({std::nullopt});

        // Without a responder, the query goes to a free port where no one answers.
        EXPECT_EQ(discover(to(responder ? responder->port() : free_loopback_udp_port())), "");
        EXPECT_EQ(reporter.statuses().back(), "Nie wykryto centrali o takim ID, włącz tryb serwisowy");
        // The dialog opens once, starting with empty text.
        EXPECT_EQ(prompt.shown(), std::vector<std::string>{""});
        if (c.log_line) {
            EXPECT_TRUE(logged(c.log_line));
        } else {
            EXPECT_TRUE(reporter.log_lines().empty());
        }
        EXPECT_EQ(reporter.info_beeps(), 0);
    }
}

TEST_F(LanDiscoveryTest, TheDialogTakesOnlyAnIpv4Address)
{
    struct DialogCase {
        const char* name;
        std::vector<std::optional<std::string>> answers;
        std::string result;
        // The text each dialog opens with: empty first, then the entry just refused.
        std::vector<std::string> shown;
        // How many error boxes refuse an entry. Cancel and an empty OK end the dialog without one.
        int refusals;
    };
    const DialogCase cases[] = {
        {"cancel", {std::nullopt}, "", {""}, 0},
        {"abc, then an address", {"abc", "127.0.0.1"}, "127.0.0.1", {"", "abc"}, 1},
        {"five parts", {"1.2.3.4.5", std::nullopt}, "", {"", "1.2.3.4.5"}, 1},
        {"empty OK", {""}, "", {""}, 0},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        ScriptedAddressPrompt prompt(c.answers);
        // A free port where no one answers, so every case reaches the dialog.
        EXPECT_EQ(discover(to(free_loopback_udp_port())), c.result);
        EXPECT_EQ(prompt.shown(), c.shown);
        ASSERT_EQ(static_cast<int>(reporter.boxes().size()), c.refusals);
        for (const auto& box : reporter.boxes()) {
            EXPECT_EQ(box.text, "Niepoprawny adres IP");
            EXPECT_EQ(box.caption, "Błąd");
            EXPECT_EQ(box.icon, BoxIcon::error);
        }
    }
}

// A reply port held by another socket is a failed bind, and the search goes on to the
// dialog.
TEST_F(LanDiscoveryTest, AReplyPortThatCannotBeBoundLeadsToTheDialog)
{
    // This socket binds the reply port on loopback first, so the search's own bind on it fails.
    const int holder = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(reply_port));
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ResponderScript script;
    script.reply_port = reply_port;
    DiscoveryResponder responder(script);
    ScriptedAddressPrompt prompt({"127.0.0.1"});

    // The result comes from the dialog's scripted address, not from the responder.
    EXPECT_EQ(discover(to(responder.port())), "127.0.0.1");
    EXPECT_TRUE(logged("Procedura bindowania nieudana.\n"));
    EXPECT_EQ(reporter.statuses().back(), "Nie wykryto centrali o takim ID, włącz tryb serwisowy");
    EXPECT_EQ(prompt.shown().size(), 1u);
    ::close(holder);
}

TEST_F(LanDiscoveryTest, ACancelledSearchEndsAtItsNextSliceWithoutTheDialog)
{
    timings.discovery_wait = 10'000ms;
    ScriptedAddressPrompt prompt({"127.0.0.1"});
    int slices = 0;
    const auto start = std::chrono::steady_clock::now();
    // The cancel check returns true from its fourth call on, and the search then returns empty
    // without opening the dialog.
    EXPECT_EQ(discover(to(free_loopback_udp_port()), [&] { return ++slices > 3; }), "");
    // Ending long before the 10 s wait shows the cancel is seen at a slice, not at the end of the
    // wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5000ms);
    EXPECT_TRUE(prompt.shown().empty());
}

// The shipped broadcast address, UDP only, between two network namespaces joined by a veth pair:
// the responder in one receives the golden datagram on port 30303, and the search in the other
// names the responder's address.
TEST(LanDiscoveryNamespaces, TheShippedBroadcastReachesThePanelsNetwork)
{
    // Creating namespaces needs root, so without it the test is skipped, not failed.
    if (::geteuid() != 0) GTEST_SKIP() << "network namespaces need root";
    // Names carry part of the process id, so parallel runs on one machine do not collide.
    const std::string tag = std::to_string(::getpid() % 100000);
    const std::string program_ns = "lmx_p" + tag, panel_ns = "lmx_q" + tag;
    const std::string program_if = "lmxp" + tag, panel_if = "lmxq" + tag;
    // Hides the command's output and reports only whether it exited with status 0.
    const auto sh = [](const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; };
    const auto clean = [&] {
        sh("ip netns del " + program_ns);
        sh("ip netns del " + panel_ns);
    };
    // Removes leftovers from an earlier run before creating the namespaces again.
    clean();
    struct Removed {   // on every way out, failed assertions included
        std::function<void()> remove;
        ~Removed() { remove(); }
    } removed{clean};
    // The && chain stops at the first command that fails, and the test is then skipped.
    const bool made = sh("ip netns add " + program_ns) && sh("ip netns add " + panel_ns) &&
                      sh("ip link add " + program_if + " type veth peer name " + panel_if) &&
                      sh("ip link set " + program_if + " netns " + program_ns) &&
                      sh("ip link set " + panel_if + " netns " + panel_ns) &&
                      sh("ip -n " + program_ns + " addr add 10.203.0.1/24 dev " + program_if) &&
                      sh("ip -n " + panel_ns + " addr add 10.203.0.2/24 dev " + panel_if) &&
                      sh("ip -n " + program_ns + " link set " + program_if + " up") &&
                      sh("ip -n " + panel_ns + " link set " + panel_if + " up") &&
                      sh("ip -n " + program_ns + " link set lo up") && sh("ip -n " + panel_ns + " link set lo up") &&
                      sh("ip -n " + program_ns + " route add default via 10.203.0.2") &&
                      sh("ip -n " + panel_ns + " route add default via 10.203.0.1");
    if (!made) GTEST_SKIP() << "network namespaces could not be made here";
    const auto enter = [](const std::string& name) {
        // setns switches only the calling thread's network namespace, so each side enters its own
        // namespace on its own thread.
        const int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        const bool entered = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0) ::close(fd);
        return entered;
    };

    // The search uses the addresses and ports from the program's shipped settings file.
    const RemoteSettings shipped =
        read_remote_settings(read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings);
    ResponderScript script;
    script.bind_address = "0.0.0.0";
    script.port = shipped.discovery_port;
    script.reply_port = shipped.discovery_reply_port;
    script.delay = 100ms;
    // The responder enters the panel's namespace, address 10.203.0.2.
    script.enter = [&] { return enter(panel_ns); };
    std::string found;
    {
        DiscoveryResponder responder(script);
        ASSERT_TRUE(responder.ready());
        RecordingReporter reporter;
        ScriptedAddressPrompt prompt;
        RemoteTimings timings;
        timings.found_wait = 50ms;
        // The search runs on its own thread in the program's namespace, so the test thread's
        // namespace is never changed.
        std::thread program([&] {
            // If the thread cannot enter the namespace, found stays empty and the checks below
            // fail.
            if (!enter(program_ns)) return;
            found = discover_panel("0102030405060708",
                                   {shipped.discovery_address, shipped.discovery_port, shipped.discovery_reply_address,
                                    shipped.discovery_reply_port},
                                   timings, [] { return false; });
        });
        program.join();
        ASSERT_EQ(responder.received().size(), 1u);
        EXPECT_EQ(responder.received()[0].bytes, golden_datagram());
        // The query came from the program's side of the veth pair.
        EXPECT_EQ(responder.received()[0].sender, "10.203.0.1");
        EXPECT_EQ(reporter.statuses().back(), "Wykryto centralę na adresie:10.203.0.2");
    }
    EXPECT_EQ(found, "10.203.0.2");
}
