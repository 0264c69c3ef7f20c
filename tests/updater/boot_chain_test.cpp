// The whole update chain against the emulated bootloader over an in-memory pipe, stepped in virtual
// time: erase, every programming chunk, the CRC check, for the golden file and tool-written files.
#include <gtest/gtest.h>

#include "support/byte_pipe.h"
#include "support/emulated_bootloader.h"
#include "support/fake_updater_clock.h"
#include "support/temp_program_folder.h"
#include "support/update_chain_driver.h"
#include "updater/firmware_fixtures.h"

namespace {
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

class BootChainTest : public testing::Test {
protected:
    // The device is built from pipe.device in the initializer list, which relies on pipe being
    // declared before device. The engine then takes the host end, and the driver becomes its event
    // target so each reply arms the next command.
    BootChainTest() : pipe(make_byte_pipe({0ms, 0})), device(*pipe.device, clock)
    {
        engine = std::make_unique<CBootEngine>(std::move(pipe.host), clock);
        driver = std::make_unique<UpdateChainDriver>(*engine, BootArmings{});
        engine->SetEventTarget(driver.get());
    }

    // Frames of this chain's run.
    std::vector<EmulatedBootloader::ReceivedFrame> run_frames() const
    {
        // The device keeps its frames across runs of one test; first_frame, set by run_chain,
        // hides those of earlier runs.
        const auto all = device.frames();
        return {all.begin() + static_cast<std::ptrdiff_t>(first_frame), all.end()};
    }
    // Steps the engine and the device until the chain ends (CRC reply or a missing reply).
    void run_chain()
    {
        first_frame = device.frames().size();
        ASSERT_TRUE(driver->start());
        // Each cycle steps the engine's receive and transmit, lets the device answer, then moves
        // the fake clock 1 ms, so reply timeouts pass in virtual time. The loop stops at the first
        // missing reply or once the newest reply is the CRC one.
        for (int cycles = 0; cycles < 2'000'000; ++cycles) {
            engine->ReceiveStep();
            engine->TransmitStep();
            device.poll();
            clock.sleep(1ms);
            const auto responses = driver->record.responses();
            if (!driver->record.no_responses().empty() || (!responses.empty() && responses.back().code == BOOT_CMD_CRC))
                return;
        }
        // Reached only when 2,000,000 cycles pass without the chain ending.
        FAIL() << "the chain did not end";
    }
    std::vector<EmulatedBootloader::ReceivedFrame> frames_of(std::uint8_t code) const
    {
        std::vector<EmulatedBootloader::ReceivedFrame> found;
        for (const auto& frame : run_frames())
            if (frame.code == code)
                found.push_back(frame);
        return found;
    }
    void expect_sound_frames() const
    {
        for (const auto& frame : run_frames()) {
            EXPECT_TRUE(frame.crc_ok);
            // Each frame of the run must pass its CRC check and stay within 1000 wire bytes.
            EXPECT_LE(frame.wire.size(), 1000u);
        }
        EXPECT_EQ(device.bad_records(), 0u);
    }
    // The CRC the request carried, and the one the device answered.
    std::pair<std::uint16_t, std::uint16_t> crcs() const
    {
        const auto requests = frames_of(BOOT_CMD_CRC);
        EXPECT_EQ(requests.size(), 1u);
        const Bytes& data = requests.at(0).data;
        const BootReply last = driver->record.responses().back();
        // The requested CRC is little-endian in data bytes 8 and 9: 0x34 then 0x12 give 0x1234.
        return {static_cast<std::uint16_t>(data.at(8) | data.at(9) << 8), last.crc()};
    }

    FakeUpdaterClock clock;
    BytePipe pipe;
    EmulatedBootloader device;
    std::unique_ptr<CBootEngine> engine;
    std::unique_ptr<UpdateChainDriver> driver;
    TempProgramFolder folder;
    std::size_t first_frame = 0;
};

TEST_F(BootChainTest, ProgramsTheGoldenFileByteForByte)
{
    ASSERT_TRUE(engine->LoadFile(golden_file()).loaded());
    run_chain();
    const Bytes golden_program = {0x01, 0x03, 0x02, 0x00, 0x00, 0x10, 0x04, 0x1D, 0x00, 0xDD, 0x10, 0x10, 0x00, 0x00,
                                  0x00, 0x00, 0x10, 0x01, 0x02, 0x03, 0x10, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                  0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x78, 0x00, 0x00, 0x00, 0x10, 0x01, 0xFF, 0xEB, 0x3C, 0x04};
    const Bytes golden_crc_request = {0x01, 0x10, 0x04, 0x00, 0x00, 0x00, 0x9D, 0x10, 0x10,
                                      0x00, 0x00, 0x00, 0x3D, 0x51, 0x56, 0x10, 0x04, 0x04};
    // The whole golden file fits one programming frame, and its wire bytes and those of the CRC
    // request must match the expected tables exactly.
    ASSERT_EQ(frames_of(BOOT_CMD_PROGRAM).size(), 1u);
    EXPECT_EQ(frames_of(BOOT_CMD_PROGRAM)[0].wire, golden_program);
    EXPECT_EQ(frames_of(BOOT_CMD_CRC).at(0).wire, golden_crc_request);
    EXPECT_TRUE(device.flash_equals(counting_bytes(16)));
    EXPECT_EQ(driver->record.response_codes(), (std::vector<std::uint8_t>{2, 3, 4}));
    EXPECT_EQ(driver->record.responses().back().crc(), 0x513D);
    EXPECT_TRUE(driver->record.no_responses().empty());
}

TEST_F(BootChainTest, ToolWrittenFilesProgramAndVerify)
{
    struct Case {
        const char* file;
        const char* data;
    };
    const Case cases[] = {
        {"objcopy_64k.flsh", "data_64k.bin"},
        {"srec_16.flsh", "data_96k.bin"},
        {"srec_32.flsh", "data_96k.bin"},
        {"srec_255.flsh", "data_96k.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(engine->LoadFile(fixture(c.file)).loaded());
        // The file's CRC is taken before the run; the CRC sent in the request and the device's
        // answer must both equal it.
        const std::uint16_t from_file = engine->GetFileCrc();
        // One engine and one device serve every case, so the record is cleared here and run_chain
        // starts the frame window anew each time.
        driver->record.clear();
        run_chain();
        EXPECT_EQ(driver->record.response_codes(), (std::vector<std::uint8_t>{2, 3, 4}));
        const std::string data = read_file_bytes(fixture(c.data));
        EXPECT_TRUE(device.flash_equals(Bytes(data.begin(), data.end())));
        const auto [requested, answered] = crcs();
        EXPECT_EQ(requested, from_file) << "srec_cat's CRC for the range";
        EXPECT_EQ(answered, from_file);
        expect_sound_frames();
        EXPECT_EQ(device.bad_records(), 0u);
    }
}

TEST_F(BootChainTest, ChunksStayWithinTheFrameLimit)
{
    struct Case {
        std::size_t data_bytes;
        std::size_t records_per_chunk;
    };
    // Each case pairs a record length with the number of whole records that every middle chunk
    // must carry.
    const Case cases[] = {{16, 11}, {40, 11}, {41, 10}, {121, 3}, {255, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data_bytes);
        const std::size_t records = 25;
        ASSERT_TRUE(engine->LoadFile(folder.write("n.flsh", flsh_text(record_lines(records, c.data_bytes)) + "?V\n=1234\n")).loaded());
        driver->record.clear();
        run_chain();
        const auto chunks = frames_of(BOOT_CMD_PROGRAM);
        ASSERT_GE(chunks.size(), 3u);
        for (std::size_t k = 1; k + 1 < chunks.size(); ++k) {   // the first also holds the base record
            std::size_t in_chunk = 0;
            // Each record takes its length byte's value plus 5 bytes. So 16-byte records step 21
            // bytes, and eleven of them fill 231. The last chunk, excluded by k + 1 < size, is not
            // counted.
            for (std::size_t at = 0; at < chunks[k].data.size(); at += chunks[k].data[at] + 5u)
                ++in_chunk;
            EXPECT_EQ(in_chunk, c.records_per_chunk) << "chunk " << k;
        }
        expect_sound_frames();
        const auto [requested, answered] = crcs();
        EXPECT_EQ(answered, requested) << "the flash equals the image";
        // Record i must land at offset i * data_bytes, holding counting bytes that start at i * 7,
        // kept to 8 bits.
        for (std::size_t i = 0; i < records; ++i)
            EXPECT_EQ(device.flash_bytes(static_cast<std::uint32_t>(i * c.data_bytes), c.data_bytes),
                      counting_bytes(c.data_bytes, static_cast<std::uint8_t>(i * 7)));
    }
}

TEST_F(BootChainTest, AChunkWhoseReplyIsLost)
{
    ASSERT_TRUE(engine->LoadFile(fixture("srec_32.flsh")).loaded());
    // Chunk 4 goes unanswered once; the engine sends it again, and the chain still ends with a CRC
    // that matches the file.
    device.set_silent_chunk(4, 1);
    run_chain();
    EXPECT_EQ(driver->record.response_codes(), (std::vector<std::uint8_t>{2, 3, 4})) << "lost once: sent again";
    EXPECT_EQ(crcs().second, engine->GetFileCrc());
}

TEST_F(BootChainTest, AChunkNeverAnsweredEndsTheChain)
{
    ASSERT_TRUE(engine->LoadFile(fixture("srec_32.flsh")).loaded());
    // The chain ends on the program command with no reply, and no CRC request is ever sent.
    device.set_silent_chunk(4);
    run_chain();
    EXPECT_EQ(driver->record.response_codes(), std::vector<std::uint8_t>{BOOT_CMD_ERASE});
    EXPECT_EQ(driver->record.no_responses(), std::vector<std::uint8_t>{BOOT_CMD_PROGRAM});
    EXPECT_EQ(frames_of(BOOT_CMD_PROGRAM).size(), 4u + 3u);
    EXPECT_TRUE(frames_of(BOOT_CMD_CRC).empty());
}

TEST_F(BootChainTest, CrlfAndLfFilesSendTheSameFrames)
{
    std::string text = read_file_bytes(fixture("objcopy_64k.flsh"));
    // Removing every CR gives an LF-only copy of the same file, written to the temp folder; both
    // must produce identical frames.
    std::erase(text, '\r');
    std::vector<Bytes> frames[2];
    const std::filesystem::path files[2] = {fixture("objcopy_64k.flsh"), folder.write("lf.flsh", text)};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(engine->LoadFile(files[i]).loaded());
        run_chain();
        for (const auto& frame : run_frames())
            frames[i].push_back(frame.wire);
        // Cleared after the run so the second file's record starts empty.
        driver->record.clear();
    }
    EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(BootChainTest, ReplyNoiseAndSplitsAreReadThrough)
{
    struct Case {
        const char* name;
        void (*set)(EmulatedBootloader&);
    };
    const Case cases[] = {
        {"noise, ACK and 'C' before SOH", [](EmulatedBootloader& d) { d.set_noise_before_replies({0x06, 0x43, 0x55}); }},
        {"replies split just after a DLE", [](EmulatedBootloader& d) { d.set_split_after_dle(true); }},
        {"two frames in one write", [](EmulatedBootloader& d) { d.set_extra_frame_after_replies(true); }},
        {"escaped CRC reply before EOT", [](EmulatedBootloader& d) { d.set_fixed_crc(0x00EB); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own pipe, device, engine and driver, so a device quirk set here
        // never reaches the fixture's device or the next case; only the fake clock is shared.
        BytePipe fresh = make_byte_pipe({0ms, 0});
        EmulatedBootloader other(*fresh.device, clock);
        c.set(other);
        CBootEngine own(std::move(fresh.host), clock);
        UpdateChainDriver chain(own, BootArmings{});
        own.SetEventTarget(&chain);
        ASSERT_TRUE(own.LoadFile(golden_file()).loaded());
        ASSERT_TRUE(chain.start());
        // The loop runs at most 2000 cycles of 1 ms and stops once three replies have come.
        for (int i = 0; i < 2000 && chain.record.responses().size() < 3; ++i) {
            own.ReceiveStep();
            own.TransmitStep();
            other.poll();
            clock.sleep(1ms);
        }
        EXPECT_EQ(chain.record.response_codes(), (std::vector<std::uint8_t>{2, 3, 4}));
        EXPECT_TRUE(chain.record.no_responses().empty());
    }
}
} // namespace
