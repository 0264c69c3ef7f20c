// The bootloader engine stepped in virtual time over a scripted link: the frames it sends, its
// tries and time-outs, and which replies it reports.
#include <gtest/gtest.h>

#include "support/recording_boot_events.h"
#include "support/scripted_link.h"
#include "support/temp_program_folder.h"
#include "updater/core/boot_engine.h"
#include "updater/firmware_fixtures.h"

namespace {
using namespace std::chrono_literals;

// Whole frames compared byte for byte with what the scripted link recorded, or handed to it as
// replies; each test names the command a frame belongs to.
const Bytes info_request = {0x01, 0x10, 0x01, 0x21, 0x10, 0x10, 0x04};
const Bytes erase_frame = {0x01, 0x02, 0x42, 0x20, 0x04};   // request and reply alike
const Bytes run_request = {0x01, 0x05, 0xA5, 0x50, 0x04};
const Bytes program_reply = {0x01, 0x03, 0x63, 0x30, 0x04};
const Bytes info_reply_v1_2 = {0x01, 0x10, 0x01, 0x10, 0x01, 0x02, 0x10, 0x01, 0xC7, 0x37, 0x04};
// The frame the engine must write first when programming golden_file(); a single program_reply to
// it ends PROGRAM, so the file goes out as one chunk.
const Bytes golden_program = {0x01, 0x03, 0x02, 0x00, 0x00, 0x10, 0x04, 0x1D, 0x00, 0xDD, 0x10, 0x10, 0x00, 0x00,
                              0x00, 0x00, 0x10, 0x01, 0x02, 0x03, 0x10, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                              0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x78, 0x00, 0x00, 0x00, 0x10, 0x01, 0xFF, 0xEB, 0x3C, 0x04};
// The CRC request for golden_file(). golden_crc_reply answers it, and the engine must report that
// reply's CRC as 0x513D, the same value GetFileCrc gives.
const Bytes golden_crc_request = {0x01, 0x10, 0x04, 0x00, 0x00, 0x00, 0x9D, 0x10, 0x10,
                                  0x00, 0x00, 0x00, 0x3D, 0x51, 0x56, 0x10, 0x04, 0x04};
const Bytes golden_crc_reply = {0x01, 0x10, 0x04, 0x3D, 0x51, 0xDD, 0xE5, 0x04};

// Drives the engine by hand through ReceiveStep and TransmitStep instead of its worker thread, so
// virtual time moves only when cycle() sleeps or a read waits.
class BootEngineTest : public testing::Test {
protected:
    BootEngineTest()
    {
        // The raw pointer is taken before ownership moves into the engine, and the tests read the
        // link's writes through it. clock is declared first, so it exists before the link and the
        // engine are given it.
        auto owned = std::make_unique<ScriptedLink>(clock);
        link = owned.get();
        engine = std::make_unique<CBootEngine>(std::move(owned), clock);
        // Every reply and give-up the engine reports lands in events, which the tests inspect.
        engine->SetEventTarget(&events);
    }
    void load(const std::vector<std::string>& lines)
    {
        // An ASSERT inside a helper returns only from the helper, so a failed load is recorded but
        // the calling test goes on.
        ASSERT_TRUE(engine->LoadFile(folder.write("file.flsh", flsh_text(lines))).loaded());
    }
    // Answers each write that equals `request` with `reply`.
    void answer(const Bytes& request, const Bytes& reply)
    {
        // Each call adds a pair and reinstalls one handler that scans every pair, so earlier
        // answers stay active. A write equal to several requests gets all their replies, in the
        // order they were added. The write index is ignored.
        answers.emplace_back(request, reply);
        link->respond_to_writes([this](const Bytes& written, std::size_t) {
            std::vector<Bytes> replies;
            for (const auto& [req, rep] : answers)
                if (written == req)
                    replies.push_back(rep);
            return replies;
        });
    }

    // One worker cycle: an empty read waits 5 ms, then the 1-ms sleep.
    void cycle()
    {
        engine->ReceiveStep();
        engine->TransmitStep();
        // An idle cycle therefore moves the clock by about 6 ms. That is the granularity behind
        // the 10 ms per try of slack in TriesRunOutInVirtualTime.
        clock.sleep(1ms);
    }
    // Cycles until the engine has reported an end, or the virtual time runs out.
    void run_until_reported(std::chrono::milliseconds limit = 60s)
    {
        // The end is computed in the same uint32 milliseconds as clock.now_ms(). With the 60 s
        // default it is now plus 60000.
        const std::uint32_t end = clock.now_ms() + static_cast<std::uint32_t>(limit.count());
        // Stops at the first response or give-up of any command, so a test that expects a second
        // report must clear events or use run_for.
        while (events.responses().empty() && events.no_responses().empty() && !tick_passed(clock.now_ms(), end))
            cycle();
    }
    void run_for(std::chrono::milliseconds span)
    {
        // Runs the whole span whatever is reported, which lets tests check that nothing more is
        // sent or reported afterwards.
        const std::uint32_t end = clock.now_ms() + static_cast<std::uint32_t>(span.count());
        while (!tick_passed(clock.now_ms(), end))
            cycle();
    }
    std::size_t writes_of(const Bytes& frame) const
    {
        std::size_t n = 0;
        for (const auto& w : link->writes())
            n += w.bytes == frame;
        return n;
    }

    FakeUpdaterClock clock;
    // Not owning: the engine owns the link, and the pointer is valid while engine lives.
    ScriptedLink* link = nullptr;
    std::unique_ptr<CBootEngine> engine;
    RecordingBootEvents events;
    TempProgramFolder folder;
    // Read by the lambda installed in answer(), which captures this, so pairs added later are seen
    // too.
    std::vector<std::pair<Bytes, Bytes>> answers;
};

TEST_F(BootEngineTest, SendsTheGoldenRequests)
{
    struct Case {
        const char* name;
        std::uint8_t code;
        Bytes wire;
    };
    const Case cases[] = {
        {"INFO", BOOT_CMD_INFO, info_request},
        {"ERASE", BOOT_CMD_ERASE, erase_frame},
        {"RUN", BOOT_CMD_RUN, run_request},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = link->writes().size();
        // BuildCommand only arms the command, with one try of 10 ms. The frame leaves in the
        // cycle's TransmitStep, so exactly one new write follows one cycle.
        ASSERT_TRUE(engine->BuildCommand(c.code, 1, 10));
        cycle();
        ASSERT_EQ(link->writes().size(), before + 1);
        EXPECT_EQ(link->writes().back().bytes, c.wire);
        // Lets the single try run out before the next case arms its own command.
        run_for(50ms);
    }
}

TEST_F(BootEngineTest, RefusesUnknownCodesAndWhatHasNoFile)
{
    // 0, 6 and 255 are not command codes. PROGRAM and CRC are refused because this fixture has
    // loaded no file.
    for (const std::uint8_t code : {0, 6, 255, int{BOOT_CMD_PROGRAM}, int{BOOT_CMD_CRC}}) {
        SCOPED_TRACE(int{code});
        EXPECT_FALSE(engine->BuildCommand(code, 3, 500));
    }
}

TEST_F(BootEngineTest, FailedBuildLeavesTheArmedCommand)
{
    // INFO is armed with 2 tries of 100 ms. The two refused builds must neither replace nor disarm
    // it, so exactly two INFO frames go out and only INFO is reported as unanswered.
    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_INFO, 2, 100));
    EXPECT_FALSE(engine->BuildCommand(BOOT_CMD_PROGRAM, 3, 500));
    EXPECT_FALSE(engine->BuildCommand(9, 3, 500));
    run_until_reported();
    EXPECT_EQ(writes_of(info_request), 2u);
    EXPECT_EQ(events.no_responses(), std::vector<std::uint8_t>{BOOT_CMD_INFO});
}

TEST_F(BootEngineTest, ProgramsAndVerifiesTheGoldenFile)
{
    ASSERT_TRUE(engine->LoadFile(golden_file()).loaded());
    EXPECT_EQ(engine->GetFileCrc(), 0x513D);
    answer(golden_program, program_reply);
    answer(golden_crc_request, golden_crc_reply);

    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_PROGRAM, 3, 500));
    run_until_reported();
    ASSERT_EQ(events.response_codes(), std::vector<std::uint8_t>{BOOT_CMD_PROGRAM});
    EXPECT_EQ(link->writes().at(0).bytes, golden_program);

    // After 20 ms only a reply to the first send can have been reported. writes().size() of 2 then
    // shows that neither command was resent.
    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_CRC, 3, 5000));
    run_for(20ms);
    ASSERT_EQ(events.responses().size(), 2u);
    EXPECT_EQ(link->writes().at(1).bytes, golden_crc_request);
    EXPECT_EQ(events.responses()[1].code, BOOT_CMD_CRC);
    EXPECT_EQ(events.responses()[1].crc(), 0x513D);
    EXPECT_EQ(link->writes().size(), 2u);
    EXPECT_TRUE(events.no_responses().empty());
}

TEST_F(BootEngineTest, TriesRunOutInVirtualTime)
{
    struct Case {
        const char* name;
        std::uint8_t code;
        CommandArming arming;
        std::uint32_t given_up_after;   // after the first send
    };
    // given_up_after is (tries − 1) × timeout, counted from the first send. For example INFO 30 ×
    // 1000 gives 29 × 1000 = 29000 and CRC 3 × 5000 gives 10000. The report must fall within tries
    // × 10 ms after that.
    const Case cases[] = {
        {"INFO 30 x 1000", BOOT_CMD_INFO, {30, 1000}, 29000},
        {"PROGRAM 3 x 500", BOOT_CMD_PROGRAM, {3, 500}, 1000},
        {"CRC 3 x 5000", BOOT_CMD_CRC, {3, 5000}, 10000},
    };
    // PROGRAM and CRC need a loaded file, so the golden one is loaded once for all the cases.
    ASSERT_TRUE(engine->LoadFile(golden_file()).loaded());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = link->writes().size();
        ASSERT_TRUE(engine->BuildCommand(c.code, c.arming.tries, c.arming.timeout_ms));
        cycle();
        // The time-out is measured from the tick the first frame was recorded at, not from when
        // the command was armed.
        const std::uint32_t first_send = link->writes().at(before).tick;
        run_until_reported(100s);
        const std::uint32_t reported = clock.now_ms();
        ASSERT_EQ(events.no_responses(), std::vector<std::uint8_t>{c.code});
        EXPECT_EQ(link->writes().size() - before, c.arming.tries);
        for (std::size_t i = before + 1; i < link->writes().size(); ++i)
            EXPECT_GT(link->writes()[i].tick - link->writes()[i - 1].tick, c.arming.timeout_ms);
        EXPECT_GE(reported - first_send, c.given_up_after);
        EXPECT_LT(reported - first_send, c.given_up_after + c.arming.tries * 10u);
        // Three more seconds check that the give-up is reported only once and that no frame
        // follows it.
        run_for(3s);
        EXPECT_EQ(events.no_responses().size(), 1u) << "reported once";
        EXPECT_EQ(link->writes().size() - before, c.arming.tries);
        events.clear();
    }
}

TEST_F(BootEngineTest, RunIsSentOnceAndNeverReported)
{
    // The armings include 0 tries with 0 ms. In every case RUN must go out exactly once and never
    // be reported, neither as a response nor as a give-up.
    const CommandArming given[] = {{30, 1000}, {0, 0}, {3, 5000}};
    for (const CommandArming& arming : given) {
        SCOPED_TRACE(arming.tries);
        const std::size_t before = link->writes().size();
        ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_RUN, arming.tries, arming.timeout_ms));
        // 20 s is longer than even the 3 × 5000 arming could last.
        run_for(20s);
        EXPECT_EQ(link->writes().size() - before, 1u);
        EXPECT_EQ(link->writes().back().bytes, run_request);
    }
    EXPECT_TRUE(events.responses().empty());
    EXPECT_TRUE(events.no_responses().empty());
}

TEST_F(BootEngineTest, AnAnswerToTheSecondSendStopsTheThird)
{
    // Only the write at index 1 is answered. The first try times out after 100 ms, the second is
    // answered, and the third must never be sent.
    link->respond_to_writes([](const Bytes&, std::size_t index) {
        return index == 1 ? std::vector<Bytes>{info_reply_v1_2} : std::vector<Bytes>{};
    });
    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_INFO, 3, 100));
    run_for(1s);
    EXPECT_EQ(link->writes().size(), 2u);
    ASSERT_EQ(events.responses().size(), 1u);
    const BootInfoReply info = events.responses()[0].info();
    EXPECT_EQ(info.major, 1);
    EXPECT_EQ(info.minor, 2);
    EXPECT_EQ(info.product_id, 1);
    EXPECT_TRUE(events.no_responses().empty());
}

TEST_F(BootEngineTest, AReplyIsReportedAsItsOwnCode)
{
    // INFO is answered with an ERASE frame. The engine reports the reply's own code, and that
    // reply still ends INFO, with no resend in 5 s.
    answer(info_request, erase_frame);
    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_INFO, 30, 1000));
    run_for(5s);
    EXPECT_EQ(events.response_codes(), std::vector<std::uint8_t>{BOOT_CMD_ERASE});
    EXPECT_EQ(link->writes().size(), 1u) << "the reply ended the INFO command";
}

TEST_F(BootEngineTest, RepliesTooShortForTheirCodeAreNeverReported)
{
    const Bytes info_with_two_bytes = {0x01, 0x10, 0x01, 0x10, 0x01, 0x02, 0x43, 0x24, 0x04};
    link->respond_to_writes([&](const Bytes& written, std::size_t index) {
        // After the first write, each write is answered with an echo of itself, which the decoder
        // also rejects. No try is ever answered, so all three are spent.
        return std::vector<Bytes>{index == 0 ? info_with_two_bytes : written};   // then the echo
    });
    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_INFO, 3, 100));
    run_for(2s);
    EXPECT_EQ(link->writes().size(), 3u) << "the tries were kept";
    EXPECT_TRUE(events.responses().empty());
    EXPECT_EQ(events.no_responses(), std::vector<std::uint8_t>{BOOT_CMD_INFO});
}

TEST_F(BootEngineTest, AReplyAfterAGiveUpIsDropped)
{
    // The file is sent as two PROGRAM chunks and only the first write is answered. Chunk 1
    // therefore goes once, and chunk 2 three times before the give-up.
    load(record_lines(20, 16) + std::vector<std::string>{"?V1", "=1234"});   // two chunks and more
    link->respond_to_writes([](const Bytes&, std::size_t index) {
        return index == 0 ? std::vector<Bytes>{program_reply} : std::vector<Bytes>{};
    });
    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_PROGRAM, 3, 500));
    run_until_reported();
    ASSERT_EQ(events.no_responses(), std::vector<std::uint8_t>{BOOT_CMD_PROGRAM});
    ASSERT_EQ(link->writes().size(), 4u) << "chunk 1 once, chunk 2 three times";

    // A PROGRAM reply that comes after the give-up must neither be reported nor start a next
    // chunk.
    link->queue_read(program_reply);   // chunk 2's answer comes late
    run_for(3s);
    EXPECT_EQ(link->writes().size(), 4u) << "no next chunk";
    EXPECT_TRUE(events.responses().empty());

    // Removes the handler, so replies come only from the read queue. A newly armed INFO must be
    // reported, which shows that replies are dropped only until the next command.
    link->respond_to_writes({});
    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_INFO, 3, 100));
    link->queue_read(info_reply_v1_2);
    run_for(50ms);
    EXPECT_EQ(events.response_codes(), std::vector<std::uint8_t>{BOOT_CMD_INFO}) << "a new command takes replies again";
}

// A reply that arrives in pieces is read to its end in the step that saw its start; a reply
// that stops half-way ends the step, and its rest is read by the next one.
TEST_F(BootEngineTest, AStartedReplyIsReadToItsEndInOneStep)
{
    // The reply is cut after its fourth byte, so the start and the rest come from separate reads.
    const Bytes first(info_reply_v1_2.begin(), info_reply_v1_2.begin() + 4);
    const Bytes rest(info_reply_v1_2.begin() + 4, info_reply_v1_2.end());
    link->queue_read(first);
    link->queue_read(rest);
    engine->ReceiveStep();
    EXPECT_EQ(events.response_codes(), std::vector<std::uint8_t>{BOOT_CMD_INFO});
    // One ReceiveStep made two reads: the start, then the rest.
    EXPECT_EQ(link->reads(), 2u);

    events.clear();
    link->queue_read(first);
    engine->ReceiveStep();   // the rest does not come within the step
    EXPECT_TRUE(events.responses().empty());
    EXPECT_EQ(link->reads(), 4u) << "one read for the start, one that found nothing";
    link->queue_read(rest);
    engine->ReceiveStep();
    EXPECT_EQ(events.response_codes(), std::vector<std::uint8_t>{BOOT_CMD_INFO});

    events.clear();
    link->queue_read({0x55, 0x43, 0x06});   // noise outside a frame: nothing more is read for it
    engine->ReceiveStep();
    // The noise costs a single read, which makes six reads in total.
    EXPECT_EQ(link->reads(), 6u);
}

TEST_F(BootEngineTest, AReplyWithNothingArmedIsHandled)
{
    // A reply read while nothing is armed is still reported under its code.
    link->queue_read(info_reply_v1_2);
    run_for(20ms);
    EXPECT_EQ(events.response_codes(), std::vector<std::uint8_t>{BOOT_CMD_INFO});
}

TEST_F(BootEngineTest, ProgressFollowsTheArmedCommand)
{
    // Both start at -1, so an unchanged value shows that GetProgress wrote nothing.
    int position = -1;
    int range = -1;
    engine->GetProgress(position, range);
    EXPECT_EQ(position, -1) << "unchanged before any command";
    EXPECT_EQ(range, -1);

    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_INFO, 30, 1000));
    // 1500 ms with 1000 ms time-outs covers the first send and one resend. The position of 2
    // counts the sends made, out of a range of 30 tries.
    run_for(1500ms);
    engine->GetProgress(position, range);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(range, 30);

    load(record_lines(20, 16) + std::vector<std::string>{"?V1", "=1234"});
    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_PROGRAM, 3, 500));
    // Read right after BuildCommand, with no cycle run in between, so arming PROGRAM alone sets
    // these values.
    engine->GetProgress(position, range);
    EXPECT_EQ(position, 11) << "records read";
    EXPECT_EQ(range, 24) << "lines of the file";
}

TEST_F(BootEngineTest, ProgressIsEmptyAfterAGiveUp)
{
    for (const std::uint8_t code : {BOOT_CMD_INFO, BOOT_CMD_ERASE}) {
        SCOPED_TRACE(static_cast<int>(code));
        events.clear();
        // Three tries of 100 ms are given up well within the 1 s that follows.
        ASSERT_TRUE(engine->BuildCommand(code, 3, 100));
        run_for(1s);
        ASSERT_EQ(events.no_responses(), std::vector<std::uint8_t>{code});
        int position = -1;
        int range = -1;
        engine->GetProgress(position, range);
        EXPECT_EQ(position, 0) << "not the three tries used";
        EXPECT_EQ(range, -1) << "the range as it was";
    }
}

TEST_F(BootEngineTest, StoppingTheWorkerLeavesNothingArmed)
{
    // INFO with 30 tries of 1000 ms, of which one cycle uses the first.
    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_INFO, 30, 1000));
    cycle();
    engine->StartWorker(nullptr);   // with nothing to read or send for a while, the worker only waits
    // The worker is started with a null event target and stopped at once. Five seconds of manual
    // cycles must then write nothing, so stopping dropped the INFO that still had 29 tries left.
    engine->StopWorker();
    const std::size_t before = link->writes().size();
    run_for(5s);
    EXPECT_EQ(link->writes().size(), before);
}
} // namespace
