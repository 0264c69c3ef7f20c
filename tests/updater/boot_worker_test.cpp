// The engine on its worker thread against the emulated bootloader in its own thread, over an
// in-memory pipe in virtual time: the whole chain, arming while the worker resends, and a reply
// that comes after a give-up. Time moves only while both threads wait, so a time-out cannot pass
// before the other side has answered, however loaded the machine. These also run under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include "support/byte_pipe.h"
#include "support/emulated_bootloader.h"
#include "support/temp_program_folder.h"
#include "support/update_chain_driver.h"
#include "updater/firmware_fixtures.h"

namespace {
using namespace std::chrono_literals;

class BootWorkerTest : public testing::Test {
protected:
    BootWorkerTest()
        : pipe(make_byte_pipe({.virtual_time = true})), host(pipe.host.get()), device(*pipe.device, *pipe.device_clock)
    {
        engine = std::make_unique<CBootEngine>(std::move(pipe.host), *pipe.host_clock);
        device.start();
    }
    ~BootWorkerTest() override
    {
        engine.reset();   // closes the host's end, which lets the device's reads run on alone
        device.stop();
    }
    std::size_t frames_of(std::uint8_t code) const
    {
        const auto codes = device.frames_codes();
        return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
    }

    BytePipe pipe;
    BytePipeEnd* host;
    EmulatedBootloader device;
    std::unique_ptr<CBootEngine> engine;
    TempProgramFolder folder;
};

TEST_F(BootWorkerTest, RunsTheWholeChain)
{
    for (const std::filesystem::path& file : {golden_file(), fixture("objcopy_64k.flsh")}) {
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(engine->LoadFile(file).loaded());
        UpdateChainDriver driver(*engine, BootArmings{});
        engine->StartWorker(&driver);
        ASSERT_TRUE(driver.start());
        ASSERT_TRUE(driver.record.wait_for_end(BOOT_CMD_CRC, 60s));
        engine->StopWorker();
        EXPECT_EQ(driver.record.response_codes(), (std::vector<std::uint8_t>{2, 3, 4}));
        EXPECT_EQ(driver.record.responses().back().crc(), engine->GetFileCrc());
    }
    for (const auto& frame : device.frames())
        EXPECT_TRUE(frame.crc_ok);
}

TEST_F(BootWorkerTest, ArmingWhileTheWorkerResendsNeverTearsAFrame)
{
    device.set_silent(BOOT_CMD_INFO);
    device.set_silent(BOOT_CMD_ERASE);
    RecordingBootEvents events;
    engine->StartWorker(&events);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (int i = 0; i < 3000 || (device.frames().size() < 50 && std::chrono::steady_clock::now() < deadline); ++i) {
        ASSERT_TRUE(engine->BuildCommand(i % 2 ? BOOT_CMD_INFO : BOOT_CMD_ERASE, 3, 1));
        int position = 0;
        int range = 0;
        engine->GetProgress(position, range);
    }
    engine->StopWorker();
    const auto frames = device.frames();
    EXPECT_GE(frames.size(), 50u);
    for (const auto& frame : frames) {
        EXPECT_TRUE(frame.crc_ok);
        EXPECT_TRUE(frame.code == BOOT_CMD_INFO || frame.code == BOOT_CMD_ERASE);
    }
}

TEST_F(BootWorkerTest, AChunkAnsweredAfterTheGiveUpStartsNothing)
{
    ASSERT_TRUE(engine->LoadFile(folder.write("three.flsh", flsh_text(record_lines(30, 16)) + "?V\n=1234\n")).loaded());
    device.set_silent_chunk(1, 2, 300ms);   // the third send of chunk 1 is answered 300 ms late
    RecordingBootEvents events;
    engine->StartWorker(&events);
    ASSERT_TRUE(engine->BuildCommand(BOOT_CMD_PROGRAM, 3, 20));
    ASSERT_TRUE(events.wait_for_end(BOOT_CMD_PROGRAM, 10s));

    // Real time only bounds the wait: the late answer comes 300 ms later in the pipe's time.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while ((device.replies_written() < 2 || host->available() > 0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(device.replies_written(), 2u) << "chunk 0's answer and chunk 1's late one";
    engine->StopWorker();   // the worker has taken the late reply in before it stops

    EXPECT_EQ(events.no_responses(), std::vector<std::uint8_t>{BOOT_CMD_PROGRAM});
    EXPECT_TRUE(events.responses().empty());
    EXPECT_EQ(frames_of(BOOT_CMD_PROGRAM), 1u + 3u) << "nothing after chunk 1's last send";
}
} // namespace
