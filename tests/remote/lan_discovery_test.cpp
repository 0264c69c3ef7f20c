// LAN discovery on 127.0.0.1 with the emulated responder: the golden datagram, the answer's
// sender, every way to reach the address dialog (no answer, an empty answer, a reply port held
// by another socket) and the dialog's checks; and once the shipped broadcast address between two
// network namespaces that the test makes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/program_settings.h"
#include "remote/lan_discovery.h"
#include "remote/remote_settings.h"
#include "support/discovery_responder.h"
#include "support/recording_reporter.h"
#include "support/scripted_address_prompt.h"
#include "support/tcp_peer_io.h"
#include "support/temp_program_folder.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> golden_datagram()
{
    std::vector<std::uint8_t> bytes = {0x30, 0x31, 0x30, 0x32, 0x30, 0x33, 0x30, 0x34,
                                       0x30, 0x35, 0x30, 0x36, 0x30, 0x37, 0x30, 0x38};
    bytes.resize(256, 0x00);
    return bytes;
}

bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class LanDiscoveryTest : public ::testing::Test {
protected:
    LanDiscoveryTest()
    {
        timings.discovery_wait = 500ms;
        timings.found_wait = 50ms;
        timings.discovery_slice = 20ms;
    }
    std::string discover(const DiscoveryEndpoints& endpoints, std::function<bool()> cancelled = [] { return false; })
    {
        return discover_panel("0102030405060708", endpoints, timings, cancelled);
    }
    DiscoveryEndpoints to(int port) const { return {"127.0.0.1", port, "127.0.0.1", reply_port}; }
    bool logged(const std::string& line) const
    {
        for (const std::string& l : reporter.log_lines())
            if (ends_with(l, line)) return true;
        return false;
    }

    RemoteTimings timings;
    RecordingReporter reporter;
    int reply_port = free_loopback_udp_port();
};

} // namespace

TEST(DiscoveryDatagram, IsTheIdentityAndZeros)
{
    const auto datagram = discovery_datagram("0102030405060708");
    EXPECT_EQ(std::vector<std::uint8_t>(datagram.begin(), datagram.end()), golden_datagram());
    const auto long_identity = discovery_datagram("0102030405060708FFFF");
    EXPECT_EQ(long_identity[16], 0x00) << "only the first 16 characters";
}

TEST(DiscoveryDatagram, WaitForReadableGivesReadyTimeOutOrError)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, fds), 0);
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
    for (const AnswerCase& c : {AnswerCase{"a few bytes", {'L', 'U', 'M'}},
                                AnswerCase{"2000 bytes, cut to 1500", std::vector<std::uint8_t>(2000, 0x41)}}) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        ResponderScript script;
        script.reply_port = reply_port;
        script.answer = c.answer;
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
        EXPECT_TRUE(prompt.shown().empty());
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
        script.answer = {};
        std::unique_ptr<DiscoveryResponder> responder;
        if (c.responder) responder = std::make_unique<DiscoveryResponder>(script);
        ScriptedAddressPrompt prompt({std::nullopt});

        EXPECT_EQ(discover(to(responder ? responder->port() : free_loopback_udp_port())), "");
        EXPECT_EQ(reporter.statuses().back(), "Nie wykryto centrali o takim ID, włącz tryb serwisowy");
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
        std::vector<std::string> shown;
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
    EXPECT_EQ(discover(to(free_loopback_udp_port()), [&] { return ++slices > 3; }), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5000ms);
    EXPECT_TRUE(prompt.shown().empty());
}

// The shipped broadcast address, UDP only, between two network namespaces joined by a veth pair:
// the responder in one receives the golden datagram on port 30303, and the search in the other
// names the responder's address.
TEST(LanDiscoveryNamespaces, TheShippedBroadcastReachesThePanelsNetwork)
{
    if (::geteuid() != 0) GTEST_SKIP() << "network namespaces need root";
    const std::string tag = std::to_string(::getpid() % 100000);
    const std::string program_ns = "lmx_p" + tag, panel_ns = "lmx_q" + tag;
    const std::string program_if = "lmxp" + tag, panel_if = "lmxq" + tag;
    const auto sh = [](const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; };
    const auto clean = [&] {
        sh("ip netns del " + program_ns);
        sh("ip netns del " + panel_ns);
    };
    clean();
    struct Removed {   // on every way out, failed assertions included
        std::function<void()> remove;
        ~Removed() { remove(); }
    } removed{clean};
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
        const int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        const bool entered = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
        if (fd >= 0) ::close(fd);
        return entered;
    };

    const RemoteSettings shipped =
        read_remote_settings(read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings);
    ResponderScript script;
    script.bind_address = "0.0.0.0";
    script.port = shipped.discovery_port;
    script.reply_port = shipped.discovery_reply_port;
    script.delay = 100ms;
    script.enter = [&] { return enter(panel_ns); };
    std::string found;
    {
        DiscoveryResponder responder(script);
        ASSERT_TRUE(responder.ready());
        RecordingReporter reporter;
        ScriptedAddressPrompt prompt;
        RemoteTimings timings;
        timings.found_wait = 50ms;
        std::thread program([&] {
            if (!enter(program_ns)) return;
            found = discover_panel("0102030405060708",
                                   {shipped.discovery_address, shipped.discovery_port, shipped.discovery_reply_address,
                                    shipped.discovery_reply_port},
                                   timings, [] { return false; });
        });
        program.join();
        ASSERT_EQ(responder.received().size(), 1u);
        EXPECT_EQ(responder.received()[0].bytes, golden_datagram());
        EXPECT_EQ(responder.received()[0].sender, "10.203.0.1");
        EXPECT_EQ(reporter.statuses().back(), "Wykryto centralę na adresie:10.203.0.2");
    }
    EXPECT_EQ(found, "10.203.0.2");
}
