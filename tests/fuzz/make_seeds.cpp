// make_seeds.cpp - writes the seed corpus of the fuzz targets (but the script interpreter's,
// whose seeds are the scripts of its unit tests) into corpus/<target>/: the golden frames,
// files and records the unit tests use, in each target's input layout. Run by hand after a
// change of a layout: build-asan/tests/make_fuzz_seeds tests/fuzz/corpus
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/boot_frame.h"
#include "image/cipher.h"
#include "image/config_image.h"
#include "image/crc16.h"
#include "image/settings_file.h"
#include "link/link_block.h"
#include "logic/logic_model.h"
#include "logic/vocabulary_loader.h"
#include "panel/command_table.h"
#include "panel/event_log.h"
#include "remote/bridge_handshake.h"
#include "platform/program_folder.h"
#include "support/configuration_state.h"
#include "support/event_fixtures.h"
#include "support/live_view_frames.h"
#include "support/logic_builders.h"
#include "support/scripted_panel_link.h"
#include "support/status_states.h"
#include "support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;
// Set once by main; each target's seeds go into a subfolder of it named after the target.
fs::path corpus_root;

void put(Bytes& out, std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
// Low byte first, as FuzzInput::u16 reads it (u8() | u8() << 8): 200 is written as 0xC8 then 0x00;
// bits above 16 are dropped.
void put16(Bytes& out, std::size_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// A view of the object's own bytes, valid only while value lives.
template <class T>
std::span<const std::uint8_t> bytes_of_value(const T& value)
{
    return {reinterpret_cast<const std::uint8_t*>(&value), sizeof value};
}

// Creates the target's folder if needed; a seed of the same name is overwritten.
void seed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    const fs::path folder = corpus_root / target;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
}

// Resetting config_image first makes each packed seed start from a fresh image; only its first
// image_size bytes are kept.
Bytes packed_image()
{
    config_image = ConfigImage{};
    pack_config_image();
    return Bytes(reinterpret_cast<const std::uint8_t*>(&config_image),
                 reinterpret_cast<const std::uint8_t*>(&config_image) + image_size);
}

// Overwrites the global logic_program with a one-row program and sets its row_count from the
// builder's count; needs logic_vocabulary loaded, which main does first.
void worked_logic()
{
    LogicProgramBuilder b(logic_vocabulary);
    b.start_value("O2", "=", {"0"});
    b.row().condition("I1", "__|").then("O1", "=", {"1"}).then("O2", "NOT", {"I2"}).otherwise("O1", "=", {"0"});
    logic_program = b.program();
    logic_program.row_count = b.rows();
}

void settings_file_seeds()
{
    // A leading 0 marks a bare packed image and a leading 1 a whole settings file built with the
    // installed key; the globals are reset at the start and end so that these seeds neither take
    // nor leave state.
    reset_configuration_globals();
    const std::array<std::uint8_t, 8> board = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes plain{0};
    put(plain, packed_image());
    seed("settings_file", "plain_new_configuration", plain);
    worked_logic();
    const Bytes image = packed_image();
    Bytes plain_logic{0};
    put(plain_logic, image);
    seed("settings_file", "plain_worked_logic", plain_logic);
    Bytes file{1};
    put(file, settings_file_bytes(config_image, board, *settings_file_key()));
    seed("settings_file", "file_worked_logic", file);
    // A short file whose header is not the expected one, with nothing after it.
    seed("settings_file", "file_wrong_magic", Bytes{1, 'L', 'u', 'x', 'e', 'm', 0, 0});
    reset_configuration_globals();
}

void panel_reply_seeds()
{
    // Gathered exactly as answered_codes in panel_reply_fuzz, so the second byte i picks codes[i]
    // there unchanged, being below the list's size.
    std::vector<std::int32_t> codes;
    for (std::int32_t code = 0; code <= highest_panel_command; ++code)
        if (panel_command_table().entry(code).handle_reply) codes.push_back(code);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Link kind 0, the code's index, argument 1, a request of command_request_capacity zero
        // bytes, then two replies each of length 4 holding status_word(1).
        Bytes s{0, static_cast<std::uint8_t>(i), 1};
        s.resize(s.size() + command_request_capacity, 0);
        for (int reply = 0; reply < 2; ++reply) {
            put16(s, 4);
            put(s, status_word(1));
        }
        seed("panel_reply", "code_" + std::to_string(codes[i]) + "_acknowledged", s);
        // This command also gets a seed with argument 0 whose one reply is the default packed
        // image, its length first.
        if (codes[i] == cmd_read_config) {
            Bytes read{0, static_cast<std::uint8_t>(i), 0};
            read.resize(read.size() + command_request_capacity, 0);
            reset_configuration_globals();
            const Bytes image = packed_image();
            put16(read, image.size());
            put(read, image);
            seed("panel_reply", "code_3_image", read);
        }
        // The count reply says 2, then one whole chunk of events_per_chunk records, of which only
        // the first two are set and the rest stay zero.
        if (codes[i] == cmd_read_events) {
            Bytes events{0, static_cast<std::uint8_t>(i), 1};
            events.resize(events.size() + command_request_capacity, 0);
            put16(events, 4);
            put(events, status_word(2));
            Bytes chunk(events_per_chunk * sizeof(EventRecord), 0);
            const EventRecord a = event_of(1).s(2), b = event_of(90).f(12.5f);
            std::memcpy(chunk.data(), &a, sizeof a);
            std::memcpy(chunk.data() + sizeof a, &b, sizeof b);
            put16(events, chunk.size());
            put(events, chunk);
            seed("panel_reply", "code_4_two_events", events);
        }
        // The status command's reply is a prepared live view frame rather than a status word.
        if (codes[i] == cmd_status) {
            Bytes status{0, static_cast<std::uint8_t>(i), 0};
            status.resize(status.size() + command_request_capacity, 0);
            const StatusFrame frame = live_view_frames::inputs_mixed();
            put16(status, frame.bytes.size());
            put(status, frame.bytes);
            seed("panel_reply", "code_36_frame", status);
        }
    }
}

// The same key as fuzz_link_key in link_receive_fuzz, so the data encrypted here decrypts there.
const LinkKey seed_link_key = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

void link_receive_seeds()
{
    const Bytes message = {3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Mode 0 is the cable and mode 1 the direct LAN link, whose data is encrypted first; both ask
    // for a 200-byte buffer and receive one block built with block size 64, number 1 and a CRC-16
    // check, followed by one more byte.
    for (int lan = 0; lan < 2; ++lan) {
        Bytes data = message;
        if (lan) crypt_buffer(data, seed_link_key);
        Bytes s{static_cast<std::uint8_t>(lan)};
        put16(s, 200);
        put(s, make_link_block(data, 64, 1, BlockCheck::crc16).bytes);
        s.push_back(0x04);
        seed("link_receive", lan ? "direct_lan_block" : "cable_block", s);
    }
    Bytes data = message;
    crypt_buffer(data, seed_link_key);
    // Modes 2 and 3 are the bridge and server links: 'S', the encrypted data's 16-bit length, the
    // data, then the CRC-16 of the encrypted bytes, each number low byte first.
    for (int server = 0; server < 2; ++server) {
        Bytes s{static_cast<std::uint8_t>(2 + server)};
        put16(s, 200);
        s.push_back('S');
        put16(s, data.size());
        put(s, data);
        put16(s, crc16(data));
        seed("link_receive", server ? "server_frame" : "bridge_frame", s);
    }
}

// The client's peer: the challenge, then a verdict line; the server's: the challenge's random
// half, the identity and the right answer (the loopback settings' constant).
void bridge_handshake_seeds()
{
    const Bytes challenge = {0xD4, 0xC3, 0xB2, 0xA1, 0x00, 0x00, 0x00, 0x00};
    // The last verdict lacks its newline, so it tests a line cut short and its seed is named
    // client_cut.
    for (const char* verdict : {"OK\n", "LIMIT\n", "DEVICE_NOT_FOUND\n", "OK"}) {
        Bytes s{0};
        put(s, challenge);
        const std::string line = verdict;
        s.insert(s.end(), line.begin(), line.end());
        seed("bridge_handshake", std::string("client_") + (line.back() == '\n' ? line.substr(0, line.size() - 1) : "cut"), s);
    }
    const BridgeIdentifier identifier = {'0', '1', '0', '2', '0', '3', '0', '4', '0', '5', '0', '6', '0', '7', '0', '8'};
    Bytes s{1};
    put(s, std::span(challenge).first(4));
    put(s, identifier);
    put(s, bridge_answer(identifier, challenge_from_bytes(std::span<const std::uint8_t, 8>(challenge.data(), 8)),
                         0x0123456789ABCDEFull));
    seed("bridge_handshake", "server_right_answer", s);
    // Flipping the lowest bit of the answer's last byte turns the right answer into a wrong one.
    s.back() ^= 1;
    seed("bridge_handshake", "server_wrong_answer", s);
}

void status_frame_seeds()
{
    int n = 0;
    // Each state's frame is followed by a byte alternating 1 and 3, the frame's module block, then
    // the report's length counting its terminating zero, the report and that zero; seeds are
    // numbered in state order.
    for (StatusState state : all_status_states) {
        const StatusFrame frame = status_frame_of(state);
        Bytes s(frame.bytes.begin(), frame.bytes.end());
        s.push_back(n % 2 == 0 ? 1 : 3);
        put(s, bytes_of_value(live_view_frames::module_block_of(frame)));
        const std::string report = "+CENG: 0,\"0123,45,00,260,02,30,1234,20\"\r\nOK\r\n";
        put16(s, report.size() + 1);
        s.insert(s.end(), report.begin(), report.end());
        s.push_back(0);
        seed("status_frame", "state_" + std::to_string(n++), s);
    }
}

void event_log_seeds()
{
    for (int remote = 0; remote < 2; ++remote) {
        // Flags: bit 0 picks the bridge link and bit 1 the comma separator; bit 2 is clear, so
        // Polish. The cable seed pads the four records with zeros to a whole chunk, as the fuzzer
        // splits cable bytes into chunks of events_per_chunk records; the bridge seed carries just
        // the four.
        Bytes s{static_cast<std::uint8_t>(remote | 2)};
        put16(s, 4);
        const EventRecord records[] = {event_of(255), event_of(1).s(2), event_of(90).f(-3.25f), event_of(40).s(11).p(3, 7)};
        Bytes log(remote ? sizeof records : events_per_chunk * sizeof(EventRecord), 0);
        std::memcpy(log.data(), records, sizeof records);
        put(s, log);
        seed("event_log", remote ? "bridge_four_events" : "cable_four_events", s);
    }
}

void firmware_seeds()
{
    // An odd first byte sends the rest to the firmware file reader.
    Bytes file{1};
    const std::string golden = read_file_bytes(source_dir() / "tests/updater/fixtures/golden.flsh");
    file.insert(file.end(), golden.begin(), golden.end());
    seed("firmware", "golden_flsh", file);
    // An even first byte selects the reply decoder; 7 gives reads of 7 % 64 + 1 = 8 bytes.
    Bytes replies{0, 7};
    put(replies, encode_boot_frame(std::vector<std::uint8_t>{BOOT_CMD_INFO, 1, 0x10, 4}));
    put(replies, encode_boot_frame(std::vector<std::uint8_t>{BOOT_CMD_ERASE}));
    put(replies, encode_boot_frame(std::vector<std::uint8_t>{BOOT_CMD_CRC, 0x01, 0x04}));
    seed("firmware", "boot_replies", replies);
}

void data_file_seeds()
{
    const char* names[] = {"lang_strings.sil", "smscenter.txt", "mmscdata.txt", "LumexaGSMManager.ini",
                           "logictimers.txt", "wynik.txt", "arg.txt", "fun.txt", "war.txt", "argif.txt"};
    // The kind byte is the name's index, matching data_files_fuzz; when a read gives no bytes, a
    // one-line record is used instead so that no seed is empty.
    for (std::uint8_t kind = 0; kind < std::size(names); ++kind) {
        Bytes s{kind};
        std::string content = read_file_bytes(source_dir() / "data" / names[kind]);
        if (content.empty()) content = "Centrum#Plus#mms.plusgsm.pl#212.2.96.16#http://mms.plusgsm.pl#8080#mms#w#\n";
        s.insert(s.end(), content.begin(), content.end());
        seed("data_files", names[kind], s);
    }
}

void logic_generator_seeds()
{
    clear_logic_program(logic_program);
    // The raw bytes of logic_program, as logic_generator_fuzz copies its input straight over that
    // struct.
    seed("logic_generator", "new_configuration", Bytes(bytes_of_value(logic_program).begin(), bytes_of_value(logic_program).end()));
    worked_logic();
    seed("logic_generator", "worked_example", Bytes(bytes_of_value(logic_program).begin(), bytes_of_value(logic_program).end()));
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the corpus folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    corpus_root = argv[1];
    // The program folder, shipped keys and vocabulary must be set before any seed:
    // settings_file_seeds uses settings_file_key, and worked_logic uses the vocabulary.
    set_program_folder(source_dir());
    install_program_settings(settings_with_shipped_keys());
    logic_vocabulary = load_logic_vocabulary().vocabulary;
    settings_file_seeds();
    panel_reply_seeds();
    link_receive_seeds();
    status_frame_seeds();
    event_log_seeds();
    firmware_seeds();
    data_file_seeds();
    logic_generator_seeds();
    bridge_handshake_seeds();
    return 0;
}
