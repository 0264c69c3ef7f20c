// firmware_fuzz.cpp - libFuzzer entry point for the updater's two readers of outside bytes. An
// odd first byte: the rest is a firmware file, loaded by CFlshReader::Load from a file in memory,
// then read record by record, rewound and built into its image as programming does. An even
// one: the rest is what the bootloader sends, fed to the reply decoder in reads of the sizes the
// second byte chooses, every completed reply taken.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/boot_frame.h"
#include "core/flsh_reader.h"
#include "fuzz/fuzz_input.h"

namespace {

void read_firmware_file(std::span<const std::uint8_t> bytes)
{
    static MemoryFile file;
    file.set(bytes);
    CFlshReader reader;
    if (!reader.Load(file.path()).loaded()) return;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::uint8_t> record;
        for (int line = 0; line <= reader.line_count(); ++line) {
            (void)reader.NextRecordSize();
            record.clear();
            (void)reader.ReadRecord(record);
        }
        FlshImageRange range;
        (void)reader.BuildImageCrc(range);
        (void)reader.Rewind();
    }
}

void decode_replies(FuzzInput& input)
{
    const std::size_t read_size = input.u8() % 64 + 1;
    BootFrameDecoder decoder;
    while (!input.empty()) {
        decoder.parse(input.take(read_size));
        if (!decoder.frame_complete()) continue;
        const BootReply reply = decoder.take_reply();
        (void)boot_reply_min_data(reply.code);
        (void)reply.info();
        (void)reply.crc();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    if ((input.u8() & 1) != 0)
        read_firmware_file(input.rest());
    else
        decode_replies(input);
    return 0;
}
