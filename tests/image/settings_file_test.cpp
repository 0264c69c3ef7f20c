// Settings files: the golden file, the reader's paths as one table, the writer's failures, the
// file names of the commands, and the key settings.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <csignal>

#include "image/settings_file.h"
#include "support/configuration_state.h"
#include "support/image_builder.h"
#include "support/recording_hooks.h"
#include "support/recording_reporter.h"
#include "support/scripted_chooser.h"
#include "support/settings_file_builder.h"
#include "support/sha256.h"
#include "support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

// Each global gets a known marker before a read, so a case can tell from the bytes which parts the
// read replaced and which it left alone.
constexpr std::uint8_t old_byte = 0xEE;     // structures before a read
constexpr std::uint8_t thermostat_byte = 0xD1;
constexpr std::uint8_t camera_byte = 0xD2;
// 0x33 is 51, which the identity line shows as 5.1 when a refused read puts the old identity back.
constexpr std::uint8_t old_image_byte = 0x33;   // config_image before a read: versions 5.1
// In the expected identity events, the old identity shows as 0909090909090909 and the file's as
// A0A1A2A3A4A5A6A7.
const std::array<std::uint8_t, 8> old_board = {9, 9, 9, 9, 9, 9, 9, 9};
const std::array<std::uint8_t, 8> file_board = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};

// Also true for an empty span, since all_of holds on an empty range.
bool all_bytes(std::span<const std::uint8_t> bytes, std::uint8_t value)
{
    return std::all_of(bytes.begin(), bytes.end(), [value](std::uint8_t b) { return b == value; });
}

// Searches the directory by label in order; a label that is not there gives own_directory.size().
std::size_t directory_index(std::string_view label)
{
    for (std::size_t i = 0; i < own_directory.size(); ++i)
        if (own_directory[i].label == label) return i;
    return own_directory.size();
}

// An image of the given format whose section i holds the byte i + 1.
ImageBuilder patterned_image(std::int8_t format)
{
    // Each directory entry's data range is filled with its index plus one, so the first entry
    // holds 1, the second 2, and so on.
    ImageBuilder b = ImageBuilder::own(format);
    for (std::size_t i = 0; i < own_directory.size(); ++i)
        b.fill_data(own_directory[i].data_offset, own_directory[i].size, static_cast<std::uint8_t>(1 + i));
    // Two further fixed ranges get the thermostat and camera markers, which the reader cases look
    // for to see whether those extras were loaded.
    b.fill(50806, 288, thermostat_byte).fill(51110, 516, camera_byte);
    return b;
}

void set_old_state()
{
    // Puts a known marker in every place a read may write, so each case starts from the same old
    // state.
    for (const ImageSection& s : image_sections()) std::memset(s.structure.data(), old_byte, s.structure.size());
    std::memset(&module_table, 0x11, sizeof module_table);
    std::memset(thermostats, old_byte, sizeof thermostats);
    std::memset(&camera_paths, old_byte, sizeof camera_paths);
    std::memset(&reference_image, 0x77, sizeof reference_image);
    std::memset(&config_image, old_image_byte, sizeof config_image);
    board_id = old_board;
    settings_file_name = "old.tvq";
    ask_file_name = false;
}

std::vector<std::string> unstamped(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    // Drops everything up to and including the first space; a line with no space is kept whole,
    // because npos plus one wraps to zero.
    for (const std::string& l : lines) out.push_back(l.substr(l.find(' ') + 1));
    return out;
}

std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Sorted so the listing compares the same whatever order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own configuration state, recording reporter and temporary folder.
class SettingsFileTest : public ::testing::Test {
protected:
    ConfigurationState state;
    RecordingReporter reporter;
    TempProgramFolder folder;
};

} // namespace

TEST_F(SettingsFileTest, FreshImageGivesTheGoldenFileWithOwnerOnlyMode)
{
    // The file must come out 0600 under both the usual 022 mask and the strict 077 mask, so
    // neither mask changes the mode.
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        // Reset on each pass so both passes start from the same configuration and must yield the
        // same golden bytes.
        reset_configuration_globals();
        board_id = {0, 1, 2, 3, 4, 5, 6, 7};
        std::memset(&reference_image, 0x77, sizeof reference_image);
        // The mask is restored right after the save so it does not leak into later steps.
        const mode_t saved_mask = umask(mask);
        ScriptedChooser chooser;
        chooser.answer((folder.path() / "x.tvq").string());
        const bool saved = settings_file_save_command(chooser);
        umask(saved_mask);
        ASSERT_TRUE(saved);
        const std::string file = read_file_bytes(folder.path() / "x.tvq");
        // 52425 bytes is 5 magic bytes, 8 identity bytes and a 52412-byte image, the same layout
        // the damaged file below is built to.
        ASSERT_EQ(file.size(), 52425u);
        const std::string head("\x4C\x75\x6D\x65\x78\x00\x01\x02\x03\x04\x05\x06\x07\x66\x34\x35\x4B\x05\xAB\xBD\x64", 21);
        // Bytes 5 to 12 of the head are the board id 0 to 7 set above.
        EXPECT_EQ(file.substr(0, 21), head);
        // The hash pins every byte of the file, not only the head.
        EXPECT_EQ(sha256_hex(file), "ceb000c4c5d56bb0b9f65fd8374120efa79514ee5f79703b4804561d6a516726");
        struct stat st {};
        stat((folder.path() / "x.tvq").c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(reporter.last_status(), "Plik zapisany, Nazwa: x.tvq rozmiar:52425 bajtów");
        // A completed save makes the chosen path the current file and clears the ask flag, so the
        // next save writes there without asking.
        EXPECT_EQ(settings_file_name, (folder.path() / "x.tvq").string());
        EXPECT_FALSE(ask_file_name);
        // A save is no panel contact: the reference stays what it was.
        EXPECT_TRUE(all_bytes(bytes_of(reference_image), 0x77));
    }
}

TEST_F(SettingsFileTest, ReaderPaths)
{
    // Msg values index message_texts below, so the two must stay in the same order.
    enum class Msg { none, cannot_read, not_settings, checksum, newer };
    struct ReadCase {
        const char* name;
        std::optional<std::string> file;   // nothing: the path does not exist
        SettingsFileRead result;
        Msg message;
        // Whether the error line is shown with the clear flag; only the case where the file cannot
        // be opened sets it.
        bool clear;
        // How many sections, counted along unpack_order(), carry the file's pattern after the
        // read; the rest keep old_byte.
        std::size_t sections_loaded;       // in unpack order
        bool extras_loaded;
        bool identity_shown;               // the file's, at step 8
        std::vector<std::string> logs;
    };
    const auto file_of = [](SettingsFileParts p) { return build_settings_file(p); };
    // The manager line gives the image format in tenths, so format 18 logs 1.8 and format 12 logs
    // 1.2.
    const std::vector<std::string> read_logs = {"Plik odczytany, nazwa: x.tvq", "LumexaGSM Manager:1.8",
                                                "Centrala sprzęt: 0.0", "Centrala program: 0.0"};
    const ConfigImage good = patterned_image(18).fix_crc().image();
    ConfigImage bad_crc = good;
    // Flipping the low bit of the first CRC byte leaves everything else valid, so only the
    // checksum fails.
    bad_crc.crc[0] ^= 0x01;
    // A magic with a changed ending is still read, while one with a changed beginning is refused.
    // A flipped CRC bit, length 4 with a zero CRC, another key, or a file cut after 13 + 1000
    // bytes all end as damaged. Format 19 is refused as newer after its identity is shown. Format
    // 12 with entry 26 renamed NONE fails after loading 26 sections.
    const ReadCase cases[] = {
        {"cannot open", std::nullopt, SettingsFileRead::cannot_open, Msg::cannot_read, true, 0, false, false, {}},
        {"LumXX is read as valid", file_of({.magic = "LumXX", .board = file_board, .image = good}),
         SettingsFileRead::read, Msg::none, false, 28, true, true, read_logs},
        {"XXmex is refused", file_of({.magic = "XXmex", .board = file_board, .image = good}),
         SettingsFileRead::not_settings_file, Msg::not_settings, false, 0, false, false, {}},
        {"bad CRC", file_of({.board = file_board, .image = bad_crc}),
         SettingsFileRead::damaged, Msg::checksum, false, 0, false, false, {}},
        {"L 4 with zero CRC", file_of({.board = file_board, .image = patterned_image(18).length(4).crc(0).image()}),
         SettingsFileRead::damaged, Msg::checksum, false, 0, false, false, {}},
        {"other key", file_of({.board = file_board, .image = good, .key = "0123456789ABCDEF"}),
         SettingsFileRead::damaged, Msg::checksum, false, 0, false, false, {}},
        {"format 19", file_of({.board = file_board, .image = patterned_image(19).fix_crc().image()}),
         SettingsFileRead::newer_format, Msg::newer, false, 0, false, true, {}},
        {"format 12 without KEM1",
         file_of({.board = file_board, .image = patterned_image(12).entry(26, "NONE", 0, 0).fix_crc().image()}),
         SettingsFileRead::unpack_failed, Msg::cannot_read, false, 26, false, true,
         {"Plik odczytany, nazwa: x.tvq", "LumexaGSM Manager:1.2", "Centrala sprzęt: 0.0", "Centrala program: 0.0"}},
        {"short file", file_of({.board = file_board, .image = good, .keep = 13 + 1000}),
         SettingsFileRead::damaged, Msg::checksum, false, 0, false, false, {}},
        {"success", file_of({.board = file_board, .image = good}),
         SettingsFileRead::read, Msg::none, false, 28, true, true, read_logs},
    };
    // Index 0 is empty so that Msg::none lines up with no message.
    const char* const message_texts[] = {"", "Błąd odczytu pliku !", "To nie jest plik z ustawieniami centrali!",
                                         "Błąd sumy kontrolnej, plik jest uszkodzony !",
                                         "Błąd:Plik utworzony nowszą wersją programu Wayfarn GSM!!!"};
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        // Every case starts from the marker state, so any change comes only from the read.
        set_old_state();
        RecordingHooks hooks;
        const fs::path path = folder.path() / "x.tvq";
        // Removing the file first leaves the cannot-open case with nothing at that path.
        fs::remove(path);
        if (c.file) folder.write("x.tvq", *c.file);
        ScriptedChooser chooser;
        chooser.answer(path.string());

        settings_file_read_command(chooser);

        const bool success = c.result == SettingsFileRead::read;
        ASSERT_EQ(chooser.questions().size(), 1u);
        // The chooser offers the current file name, which set_old_state made old.tvq.
        EXPECT_EQ(chooser.questions()[0].current_name, "old.tvq");
        const auto messages = reporter.messages();
        if (c.message == Msg::none) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].caption, "Błąd");
            EXPECT_EQ(messages[0].line, message_texts[static_cast<int>(c.message)]);
            EXPECT_EQ(messages[0].clear, c.clear);
        }
        // A successful read gives one info beep and no error beep; every refusal gives one error
        // beep.
        EXPECT_EQ(reporter.info_beeps(), success ? 1 : 0);
        EXPECT_EQ(reporter.error_beeps(), success ? 0 : 1);
        // Only the newer-format refusal raises a box as well as the error line.
        EXPECT_EQ(reporter.boxes().size(), c.message == Msg::newer ? 1u : 0u);
        // Sections before the case's count in unpack order hold their index plus one, and later
        // ones still hold old_byte. Only the first s.size bytes of each structure are checked.
        for (std::size_t k = 0; k < unpack_order().size(); ++k) {
            const std::string_view label = unpack_order()[k];
            SCOPED_TRACE(std::string(label));
            const ImageSection& s = image_sections()[directory_index(label)];
            const std::uint8_t expected = k < c.sections_loaded ? static_cast<std::uint8_t>(directory_index(label) + 1) : old_byte;
            EXPECT_TRUE(all_bytes(s.structure.first(s.size), expected));
        }
        // The thermostat and camera markers appear only when the read went all the way through.
        EXPECT_EQ(all_bytes(bytes_of(thermostats), thermostat_byte), c.extras_loaded);
        EXPECT_EQ(all_bytes(bytes_of(camera_paths), camera_byte), c.extras_loaded);
        // A refused file changes neither the identity nor the image that the next save writes.
        EXPECT_EQ(board_id, success ? file_board : old_board);
        if (!success) {
            EXPECT_TRUE(all_bytes(bytes_of(config_image), old_image_byte));
        }
        EXPECT_EQ(settings_file_name, success ? path.string() : std::string("old.tvq")) << "a refused file is not the current one";
        // Any refusal sets the ask flag so the next save asks where to write; a good read clears
        // it.
        EXPECT_EQ(ask_file_name, !success);
        // A good read zeroes the reference image, while a refusal keeps the 0x77 marker.
        EXPECT_TRUE(all_bytes(bytes_of(reference_image), success ? 0 : 0x77));
        std::vector<std::string> expected_events;
        // For the format refusals, the file's identity is shown first and then the old one is put
        // back with 5.1 from the 0x33 image bytes. A good read then fires sim and show.
        if (c.identity_shown) expected_events.push_back("identity A0A1A2A3A4A5A6A7 | Program: 0.0 | Sprzęt : 0.0");
        if (c.identity_shown && !success) expected_events.push_back("identity 0909090909090909 | Program: 5.1 | Sprzęt : 5.1");
        if (success) {
            expected_events.push_back("sim");
            expected_events.push_back("show");
        }
        EXPECT_EQ(hooks.events, expected_events);
        // Log lines are compared without the stamp before their first space.
        EXPECT_EQ(unstamped(reporter.log_lines()), c.logs);
        if (success) {
            EXPECT_EQ(std::memcmp(&module_table, &stored_module_table, sizeof module_table), 0);
            // After a good read, the configuration image equals a plain format-18 builder image,
            // not the patterned one read from the file.
            EXPECT_EQ(bytes_of_image(config_image), bytes_of_image(ImageBuilder::own(18).image()));
        }
    }
}

TEST_F(SettingsFileTest, RefusedFileLeavesTheNextSaveAsItWas)
{
    // A known identity whose bytes can be found again at offset 5 of the second save.
    board_id = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    ScriptedChooser chooser;
    chooser.answer((folder.path() / "first.tvq").string());
    ASSERT_TRUE(settings_file_save_command(chooser));
    const std::string first = read_file_bytes(folder.path() / "first.tvq");

    // "Lumex", another identity, and an image that deciphers into anything but a valid one.
    const fs::path damaged = folder.write("damaged.tvq", "Lumex" "ABCDEFGH" + std::string(52412, '\x5A'));
    RecordingHooks hooks;
    reporter.clear();
    chooser.answer(damaged.string());
    settings_file_read_command(chooser);
    ASSERT_EQ(reporter.messages().size(), 1u);
    EXPECT_EQ(reporter.messages()[0].line, "Błąd sumy kontrolnej, plik jest uszkodzony !");
    EXPECT_TRUE(hooks.events.empty()) << "the window keeps showing 1122334455667788";

    chooser.answer((folder.path() / "second.tvq").string());   // a refused read makes the save ask
    ASSERT_TRUE(settings_file_save_command(chooser));
    const std::string second = read_file_bytes(folder.path() / "second.tvq");
    ASSERT_EQ(second.size(), 52425u);
    // Bytes 5 to 12 still hold the identity from before the refused read.
    EXPECT_EQ(second.substr(5, 8), std::string("\x11\x22\x33\x44\x55\x66\x77\x88"));
    EXPECT_TRUE(second == first) << "the image bytes that no structure writes come from the refused file";
}

TEST_F(SettingsFileTest, ThingsThatAreNoRegularFileAreRefusedWithoutWaiting)
{
    // A FIFO, a directory and /dev/null are each read by path. A plain open of a FIFO with no
    // writer blocks, so the test only finishes if the reader does not wait on it.
    const fs::path fifo = folder.path() / "pipe.tvq";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder.path() / "dir.tvq");
    for (const fs::path& path : {fifo, folder.path() / "dir.tvq", fs::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        set_old_state();
        reporter.clear();
        EXPECT_EQ(read_settings_file(path.string()), SettingsFileRead::cannot_open);
        ASSERT_EQ(reporter.messages().size(), 1u);
        EXPECT_EQ(reporter.messages()[0].line, "Błąd odczytu pliku !");
        // Neither the identity nor the input records change.
        EXPECT_EQ(board_id, old_board);
        EXPECT_TRUE(all_bytes(bytes_of(input_records), old_byte));
    }
}

TEST_F(SettingsFileTest, SavedConfigurationReadsBack)
{
    RecordingHooks hooks;
    // Each section structure is filled whole with 0x40 plus its index; the read-back is checked
    // over the first s.size bytes.
    for (std::size_t i = 0; i < image_sections().size(); ++i) {
        const ImageSection& s = image_sections()[i];
        std::memset(s.structure.data(), static_cast<int>(0x40 + i), s.structure.size());
    }
    std::memset(thermostats, 0x61, sizeof thermostats);
    std::memset(&camera_paths, 0x62, sizeof camera_paths);
    board_id = file_board;
    ScriptedChooser chooser;
    // Two answers are queued: the save takes the first and the read takes the second.
    chooser.answer((folder.path() / "round.tvq").string());
    chooser.answer((folder.path() / "round.tvq").string());
    ASSERT_TRUE(settings_file_save_command(chooser));

    // The reset wipes the globals so everything checked afterwards came from the file.
    reset_configuration_globals();
    hooks.events.clear();
    settings_file_read_command(chooser);
    for (std::size_t i = 0; i < image_sections().size(); ++i) {
        SCOPED_TRACE(std::string(image_sections()[i].label));
        const ImageSection& s = image_sections()[i];
        EXPECT_TRUE(all_bytes(s.structure.first(s.size), static_cast<std::uint8_t>(0x40 + i)));
    }
    EXPECT_TRUE(all_bytes(bytes_of(thermostats), 0x61));
    EXPECT_TRUE(all_bytes(bytes_of(camera_paths), 0x62));
    EXPECT_EQ(board_id, file_board);
    EXPECT_EQ(hooks.events, (std::vector<std::string>{"identity A0A1A2A3A4A5A6A7 | Program: 0.0 | Sprzęt : 0.0",
                                                      "sim", "show"}));
    // One info beep comes from the save and one from the read.
    EXPECT_EQ(reporter.info_beeps(), 2);
}

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFileNameAndAsk)
{
    const fs::path target = folder.write("x.tvq", "previous file");
    fs::create_directory(folder.path() / "folder.tvq");
    // The size_limit case saves under a 1000-byte file size limit so that the write fails part
    // way.
    struct FailCase { const char* name; fs::path path; bool size_limit; };
    const FailCase cases[] = {
        {"write fails after a few bytes", target, true},
        {"folder missing", folder.path() / "missing" / "x.tvq", false},
        {"target is a folder", folder.path() / "folder.tvq", false},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        settings_file_name = c.path.string();
        ask_file_name = false;
        ScriptedChooser chooser;
        bool saved = true;
        if (c.size_limit) {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlimit saved_limit = limit;
            // SIGXFSZ is ignored so going over the limit makes the write fail instead of killing
            // the test process; the old limit and handler are put back right after.
            const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
            limit.rlim_cur = 1000;
            setrlimit(RLIMIT_FSIZE, &limit);
            saved = settings_file_save_command(chooser);
            setrlimit(RLIMIT_FSIZE, &saved_limit);
            std::signal(SIGXFSZ, old_handler);
        } else {
            saved = settings_file_save_command(chooser);
        }
        EXPECT_FALSE(saved);
        // The name is set and the ask flag is false, so a failed save asks nothing.
        EXPECT_TRUE(chooser.questions().empty());
        ASSERT_EQ(reporter.messages().size(), 1u);
        EXPECT_EQ(reporter.messages()[0].caption, "Błąd");
        EXPECT_EQ(reporter.messages()[0].line, "Błąd zapisu konfiguracji do pliku. ");
        EXPECT_EQ(reporter.error_beeps(), 1);
        // The previous file keeps its content, and the listing shows no file left over from the
        // failed attempt.
        EXPECT_EQ(read_file_bytes(target), "previous file");
        EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"data", "folder.tvq", "x.tvq"}));
        EXPECT_TRUE(fs::is_empty(folder.path() / "folder.tvq"));
        // A failed save changes neither the current name nor the ask flag.
        EXPECT_EQ(settings_file_name, c.path.string());
        EXPECT_FALSE(ask_file_name);
    }
}

TEST_F(SettingsFileTest, CancelledSaveAsStillAsksOnTheNextSave)
{
    ask_file_name = false;
    ScriptedChooser chooser;
    // No answer means the dialog is cancelled.
    chooser.answer(std::nullopt);
    EXPECT_FALSE(settings_file_save_as_command(chooser));
    EXPECT_TRUE(reporter.messages().empty());
    // The plain save after the cancelled save-as also shows a save dialog, as the second question
    // shows, and does not save.
    EXPECT_FALSE(settings_file_save_command(chooser));
    ASSERT_EQ(chooser.questions().size(), 2u);
    EXPECT_EQ(chooser.questions()[1].dialog, "save");
    EXPECT_EQ(settings_file_name, "config.tvq");
}

TEST_F(SettingsFileTest, SaveAfterSaveAsWritesTheChosenFileFromAnyCurrentFolder)
{
    fs::create_directories(folder.path() / "a");
    fs::create_directories(folder.path() / "b");
    const fs::path chosen = folder.path() / "a" / "x.tvq";
    ScriptedChooser chooser;
    chooser.answer(chosen.string());
    ASSERT_TRUE(settings_file_save_as_command(chooser));
    // The file is removed so the second save has to write it anew.
    fs::remove(chosen);

    const fs::path previous_folder = fs::current_path();
    // The save runs from another working folder, yet the file must land at the chosen absolute
    // path and nothing may appear in b.
    fs::current_path(folder.path() / "b");
    const bool saved = settings_file_save_command(chooser);
    fs::current_path(previous_folder);

    EXPECT_TRUE(saved);
    // Only the save-as asked; the plain save used the stored name.
    EXPECT_EQ(chooser.questions().size(), 1u);
    EXPECT_EQ(fs::file_size(chosen), 52425u);
    EXPECT_TRUE(fs::is_empty(folder.path() / "b"));
    EXPECT_EQ(reporter.last_status(), "Plik zapisany, Nazwa: " + chosen.string() + " rozmiar:52425 bajtów");
}

TEST_F(SettingsFileTest, RefusedReadMakesTheNextSaveAskAndKeepsTheLastGoodName)
{
    ScriptedChooser chooser;
    const std::string good = (folder.path() / "good.tvq").string();
    chooser.answer(good);
    ASSERT_TRUE(settings_file_save_command(chooser));
    // The good save clears the ask flag, and the refused read then sets it again.
    ASSERT_FALSE(ask_file_name);
    const fs::path refused = folder.write("other.tvq", "not a settings file");
    chooser.answer(refused.string());
    settings_file_read_command(chooser);
    EXPECT_EQ(settings_file_name, good);

    // Both the save-as and the save ask, offering the last good name; the chooser has no answer
    // left, so both are cancelled.
    EXPECT_FALSE(settings_file_save_as_command(chooser));   // asked, and cancelled
    EXPECT_FALSE(settings_file_save_command(chooser));
    ASSERT_EQ(chooser.questions().size(), 4u);
    for (std::size_t q = 2; q < 4; ++q) {
        EXPECT_EQ(chooser.questions()[q].dialog, "save");
        EXPECT_EQ(chooser.questions()[q].current_name, good);
    }
    chooser.answer((folder.path() / "missing.tvq").string());
    // A file that cannot be opened also keeps the last good name and offers it in the dialog.
    settings_file_read_command(chooser);                     // cannot be opened
    EXPECT_EQ(chooser.questions()[4].current_name, good);
    EXPECT_EQ(settings_file_name, good);
    // Reading leaves the refused file unchanged.
    EXPECT_EQ(read_file_bytes(refused), "not a settings file");
}

// A save's confirmation does not outlive it: an opened file, read or refused, leaves the line empty.
TEST_F(SettingsFileTest, OpeningAFileEndsTheSavesStatusLine)
{
    ScriptedChooser chooser;
    const std::string saved = (folder.path() / "saved.tvq").string();
    const std::string refused = folder.write("refused.tvq", "not a settings file").string();
    // One opened file reads, one is refused and one does not exist, and each must clear the line.
    for (const std::string& opened : {saved, refused, (folder.path() / "missing.tvq").string()}) {
        SCOPED_TRACE(opened);
        chooser.answer(saved);
        // The ask flag is set so the save takes the queued answer and writes saved.tvq.
        ask_file_name = true;
        ASSERT_TRUE(settings_file_save_command(chooser));
        // rfind at 0 tests that the status starts with the save confirmation.
        ASSERT_EQ(reporter.last_status().rfind("Plik zapisany", 0), 0u);
        chooser.answer(opened);
        settings_file_read_command(chooser);
        // The line on screen after the read must be empty whatever the read's outcome.
        EXPECT_EQ(reporter.shown_status(), "");
    }
}

TEST_F(SettingsFileTest, UnusableKeysRefuseReadAndSaveAndAreNamedNotShown)
{
    const std::string good_file = build_settings_file({.image = patterned_image(18).fix_crc().image()});
    // named is the setting name the box must contain; when both keys are missing it lists both
    // names.
    struct KeyCase { const char* name; std::string file_key, second_key; std::string named; };
    const KeyCase cases[] = {
        {"file key of 15 bytes", "K7W2N5Q8D4LMVBH", "zo5k -n#", "settings_file_key"},
        {"second key of 9 bytes", "K7W2N5Q8D4LMVBHXZ", "zo5k -n#x", "cipher_second_key"},
        {"both missing", "", "", "settings_file_key, cipher_second_key"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        set_old_state();
        ProgramSettings s;
        s.settings_file_key = c.file_key;
        s.cipher_second_key = c.second_key;
        install_program_settings(s);
        const fs::path readable = folder.write("keys.tvq", good_file);

        // With an unusable key, the read refuses even a valid file as cannot_open and loads no
        // input records.
        EXPECT_EQ(read_settings_file(readable.string()), SettingsFileRead::cannot_open);
        EXPECT_TRUE(all_bytes(bytes_of(input_records), old_byte));
        ScriptedChooser chooser;
        chooser.answer((folder.path() / "never.tvq").string());
        // The save is refused as well and creates no file.
        EXPECT_FALSE(settings_file_save_command(chooser));
        EXPECT_FALSE(fs::exists(folder.path() / "never.tvq"));
        const auto messages = reporter.messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].line, "Błąd odczytu pliku !");
        EXPECT_EQ(messages[1].line, "Błąd zapisu konfiguracji do pliku. ");

        // The box names the unusable settings but must not contain any non-empty key value.
        report_unusable_key_settings();
        ASSERT_EQ(reporter.boxes().size(), 1u);
        const std::string box = reporter.boxes()[0].text;
        EXPECT_NE(box.find(c.named), std::string::npos);
        for (const std::string& value : {c.file_key, c.second_key}) {
            if (!value.empty()) {
                EXPECT_EQ(box.find(value), std::string::npos);
            }
        }
    }
    // With the shipped keys installed, no box is raised.
    install_program_settings(settings_with_shipped_keys());
    reporter.clear();
    report_unusable_key_settings();
    EXPECT_TRUE(reporter.boxes().empty());
}
