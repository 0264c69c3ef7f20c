// Camera pictures read raw from the serial port over a pseudo-terminal: the size word, the
// bytes, the limits, a stream that stops, the file and the hand-over to the window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "link/comm.h"
#include "panel/comm_task.h"
#include "link/link_state.h"
#include "link/link_kind.h"
#include "panel/panel_commands.h"
#include "support/event_journal.h"
#include "support/fake_clock.h"
#include "support/fake_comm_window.h"
#include "support/pseudo_terminal.h"
#include "support/recording_reporter.h"
#include "support/scripted_panel_link.h"
#include "support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

// Builds what the panel sends: a 4-byte size word copied in host byte order, then bytes_sent
// payload bytes. bytes_sent may be smaller than size to imitate a stream that stops;
// picture_stream(3000, 1200) gives 1204 bytes that announce 3000.
Bytes picture_stream(std::uint32_t size, std::size_t bytes_sent)
{
    Bytes out(4);
    std::memcpy(out.data(), &size, 4);
    // i * 7 wraps to a byte (i = 40 gives 280, stored as 24), so the payload varies and a shifted
    // or truncated copy fails the comparisons.
    for (std::size_t i = 0; i < bytes_sent; ++i) out.push_back(static_cast<std::uint8_t>(i * 7));
    return out;
}

std::string file_text(const fs::path& path)
{
    // Binary mode, so sizes and contents compare byte for byte with the payload.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PictureReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_link_kind(LinkKind::cable);
        previous_folder_ = fs::current_path();
        // The working folder moves to the temporary folder, so the pict.jpg written by the reader
        // lands where the tests look for it.
        fs::current_path(folder.path());
        port.SetPortName(pty.slave_path());
        port.Open();
        link_state().comm_port = &port;
    }
    void TearDown() override
    {
        // The global port and its failure flag are cleared before closing, so a later test never
        // sees a pointer to a closed port.
        link_state().comm_port = nullptr;
        link_state().port_failed = false;
        port.Close();
        fs::current_path(previous_folder_);
    }

    // The picture request on the cable, its reply read from what the panel wrote.
    void fetch()
    {
        std::array<std::uint8_t, 200> message{};
        CommandStep step{task, link, cmd_picture1, 0, {}, message};
        // A failed ASSERT here leaves only fetch, not the calling test.
        ASSERT_EQ(build_request(panel_command_table(), step), 1u);
        panel_command_table().entry(cmd_picture1).handle_reply(step);
    }

    std::vector<std::string> statuses() const { return reporter.statuses(); }

    TempProgramFolder folder;
    PseudoTerminal pty;
    TCommPort port;
    FakeClock clock;
    RecordingReporter reporter;
    EventJournal journal;
    ScriptedPanelLink link{clock};
    FakeCommWindow window{journal};
    CommTimings timings;
    Komunikacja task{link, window, timings};

private:
    fs::path previous_folder_;
};

TEST_F(PictureReaderTest, RefusedSizesAndCutStreamsSaveNothing)
{
    struct Case {
        const char* name;
        Bytes stream;
        bool size_accepted;
    };
    // 155000 is one over the largest size accepted in LargestPictureIsSavedAndShown. The zero and
    // oversized words are refused before any progress is shown. The cut stream's size is accepted,
    // so it adds a progress status before the error.
    const Case cases[] = {
        {"no size at all", {}, false},
        {"a size of 0", picture_stream(0, 0), false},
        {"a size of 155000", picture_stream(155000, 0), false},
        {"a stream that stops", picture_stream(3000, 1200), true},
    };
    // An older file must survive every failed read unchanged.
    std::ofstream(folder.path() / "pict.jpg") << "old picture";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        journal.clear();
        // Counters are reset on each pass, so every expectation counts one case only.
        link.purges = 0;
        pty.write_master(c.stream);
        // The bytes must be queued on the terminal before fetch reads; an empty stream has nothing
        // to wait for.
        ASSERT_TRUE(c.stream.empty() || pty.wait_until_queued(c.stream.size()));
        fetch();
        const auto texts = statuses();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), "Błąd odczytu obrazka");
        EXPECT_EQ(texts.size(), c.size_accepted ? 2u : 1u);
        EXPECT_EQ(reporter.error_beeps(), 1);
        EXPECT_EQ(journal.matching("picture progress on").size(), c.size_accepted ? 1u : 0u);
        EXPECT_TRUE(journal.matching("picture: ").empty());
        EXPECT_EQ(file_text(folder.path() / "pict.jpg"), "old picture");
        EXPECT_EQ(link.purges, 1);
        EXPECT_FALSE(reporter.busy_cursor());
    }
}

// A clock for a stream larger than the terminal holds: an empty poll waits until the writer
// has put more bytes through, so the count of empty polls does not depend on the machine.
class PacedClock final : public Clock {
public:
    explicit PacedClock(PseudoTerminal& pty) : pty_(pty) { install_clock(this); }
    ~PacedClock() override { install_clock(nullptr); }
    std::uint32_t tick_ms() override { return tick_.load(); }
    // Time advances by exactly the requested sleep. The wait then lasts up to 200 ms for at least
    // one byte to be queued.
    void sleep(std::chrono::milliseconds d) override
    {
        tick_ += static_cast<std::uint32_t>(d.count());
        pty_.wait_until_queued(1, std::chrono::milliseconds(200));
    }

private:
    PseudoTerminal& pty_;
    // The tick count starts at 1000.
    std::atomic<std::uint32_t> tick_{1000};
};

TEST_F(PictureReaderTest, LargestPictureIsSavedAndShown)
{
    PacedClock paced(pty);
    // The full 154999-byte payload is more than the terminal holds, so the writer runs on its own
    // thread and blocks until the reader drains it.
    const Bytes stream = picture_stream(154999, 154999);
    std::thread panel([&] { pty.write_master(stream); });
    fetch();
    // The join comes after fetch, because the writer can only finish once the reader has taken its
    // bytes.
    panel.join();

    EXPECT_EQ(statuses(), (std::vector<std::string>{"Trwa odczyt obrazka, rozmiar: 154999B",
                                                    "Obrazek zapisany do pliku pict.jpg"}));
    const std::string saved = file_text(folder.path() / "pict.jpg");
    EXPECT_EQ(saved.size(), 154999u);
    // The saved file is the payload without the 4-byte size word.
    EXPECT_EQ(Bytes(saved.begin(), saved.end()), Bytes(stream.begin() + 4, stream.end()));
    EXPECT_EQ(window.last_picture(), Bytes(stream.begin() + 4, stream.end()));
    EXPECT_EQ(journal.texts(), (std::vector<std::string>{"picture progress on", "progress hidden", "picture progress off",
                                                         "picture: 154999 bytes"}));
    EXPECT_EQ(reporter.error_beeps(), 0);
}

TEST_F(PictureReaderTest, UndecodablePictureIsSavedAndReported)
{
    // The window rejects the picture, yet the file is still written and the window's text is
    // appended to the status.
    window.set_picture_result("Unsupported image format");
    const Bytes stream = picture_stream(100, 100);
    pty.write_master(stream);
    ASSERT_TRUE(pty.wait_until_queued(stream.size()));
    fetch();
    EXPECT_EQ(file_text(folder.path() / "pict.jpg").size(), 100u);
    EXPECT_EQ(reporter.last_status(), "Błąd dekodowania obrazka :Unsupported image format");
    EXPECT_EQ(reporter.error_beeps(), 1);
}

TEST_F(PictureReaderTest, SaveFailureStillShowsThePicture)
{
    fs::create_directory(folder.path() / "pict.jpg");   // a folder cannot be replaced by the file
    const Bytes stream = picture_stream(50, 50);
    pty.write_master(stream);
    ASSERT_TRUE(pty.wait_until_queued(stream.size()));
    fetch();
    EXPECT_EQ(statuses().back(), "Błąd zapisu pliku pict.jpg");
    EXPECT_EQ(reporter.error_beeps(), 1);
    // The picture still reaches the window after the save fails.
    EXPECT_EQ(journal.matching("picture: 50 bytes").size(), 1u);
}

TEST_F(PictureReaderTest, WithoutASerialPortNothingIsRead)
{
    // With no port, fetch records neither a status nor a journal entry.
    link_state().comm_port = nullptr;
    fetch();
    EXPECT_TRUE(statuses().empty());
    EXPECT_TRUE(journal.texts().empty());
}

} // namespace
