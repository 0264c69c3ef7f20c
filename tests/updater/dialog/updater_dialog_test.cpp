// The updater dialog against the emulated device over a pseudo-terminal: connect, open a file,
// update, the checks and messages on the way, disconnect and close.
#include <gtest/gtest.h>

#include <QProcess>

#include "support/fake_serial_ports.h"
#include "support/temp_program_folder.h"
#include "updater/dialog/updater_dialog_harness.h"
#include "updater/firmware_fixtures.h"

namespace {
// The exact text the dialog logs when a command gets no answer. Tests wait for it, or count it as
// a whole log line, so it must match the dialog's wording character for character.
const QString no_reply = "Brak odpowiedzi. Sprawdź port COM lub kabel";

// Counts the log lines that equal line exactly, so a line that only contains the text does not
// count. For example, "a\nX\nX\n" splits into "a", "X", "X" and "", which gives 2 for "X".
std::size_t count_of(const QString& log, const QString& line)
{
    return static_cast<std::size_t>(log.split('\n').count(line));
}

// Runs the whole update end to end with the golden file: connect, open, update, then check the
// log, the flash, the frames and the buttons.
TEST(UpdaterDialog, UpdatesTheDeviceWithTheGoldenFile)
{
    UpdaterDialogHarness h;
    h.start_device();
    ASSERT_TRUE(h.connect_and_wait());
    // picked is what the injected pick_file seam returns, so setting it before the click stands
    // for the user's choice in the picker.
    h.picked = QString::fromStdString(golden_file().string());
    h.click("open_file_button");
    // Asserting here stops the test if the file was refused, instead of letting the update click
    // do nothing.
    ASSERT_TRUE(h.enabled("update_button"));
    h.click("update_button");
    ASSERT_TRUE(h.wait_for_log("Koniec"));

    // The whole log is compared at once, so any extra, missing or reordered line fails. "513d"
    // appears under both CRC headings because the device's reply and the file's CRC agree here.
    const QString expected = "Jest połączenie\n"
                             "Wersja bootloadera: 1.2 \n"
                             "Produkt: LumexaGSM\n"
                             "Plik otwarty:\n" +
                             h.picked +
                             "\n"
                             "Wersja oprogramowania pliku: V2.10\n"
                             "\n"
                             "Start programowania...\n"
                             "Proszę nie wyłączać zasilania ani nieodłączać kabla!!!\n"
                             "Programowanie zakończone\n"
                             "Odebrano CRC:\n"
                             "513d\n"
                             "CRC pliku:\n"
                             "513d\n"
                             "\n"
                             "Weryfikacja pomyślna\n"
                             "Proszę zdjąć zworkę PR, jeżeli została założona\n"
                             "Koniec\n";
    EXPECT_EQ(h.log(), expected);
    // Polled with a 5 s limit rather than read once, because the device may handle RUN after the
    // dialog has already logged its last line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.device.started(); }, 5000));
    // Must come before the flash and frame checks: it waits until the pty holds no unread bytes,
    // then stops the device so its recorded frames are final.
    h.settle_device();
    EXPECT_TRUE(h.device.flash_equals(counting_bytes(16)));
    const auto codes = h.device.frames_codes();
    EXPECT_EQ(codes.back(), BOOT_CMD_RUN);
    // frames_of skips handshake-block frames, so this counts only RUN commands. Exactly one means
    // RUN was not repeated.
    EXPECT_EQ(h.frames_of(BOOT_CMD_RUN), 1u) << "one RUN, after the CRC reply";
    EXPECT_TRUE(h.enabled("open_file_button"));
    EXPECT_TRUE(h.enabled("update_button"));
    // An empty sink means the show_message seam was never called on the success path.
    EXPECT_TRUE(h.messages.empty());
}

TEST(UpdaterDialog, ChecksTheFileAgainstTheDevice)
{
    struct Case {
        const char* name;
        std::uint8_t device_product;
        std::vector<std::string> info;
        const char* product_line;
        const char* verdict;   // logged after the version line, or nothing
        bool update_enabled;
    };
    // Case 1: the file declares product 2 but the device reports 1, so the file is refused. Case
    // 2: a file without a "+" line is accepted. Case 3: a file without a "?" line is refused. Case
    // 4: device product 0xC8 is shown as unknown, yet it matches "+200", since 0xC8 is 200. Case
    // 5: product 3 gets its own name.
    const Case cases[] = {
        {"file for product 2, device 1", 1, {"?V1", "+2", "=1234"}, "Produkt: LumexaGSM", "Plik flsh dla innego urzadzenia!", false},
        {"no `+` line: product 1", 1, {"?V1", "=1234"}, "Produkt: LumexaGSM", nullptr, true},
        {"no `?` line", 1, {"+1", "=1234"}, "Produkt: LumexaGSM", "Nipoprawny plik flsh", false},
        {"product 0xC8 and a file with +200", 0xC8, {"?V1", "+200", "=1234"}, "Produkt: Nieznany", nullptr, true},
        {"expander product 3", 3, {"?V1", "+3", "=1234"}, "Produkt: Rovan-B", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and harness, so the files, the log and the device state of
        // one case cannot reach the next.
        TempProgramFolder folder;
        UpdaterDialogHarness h;
        h.device.set_info(1, 2, c.device_product);
        h.start_device();
        ASSERT_TRUE(h.connect_and_wait());
        EXPECT_TRUE(h.log().contains(c.product_line));
        // The files differ only in their trailing info lines. The data records from
        // record_lines(2, 16) are the same in every case.
        h.picked = QString::fromStdString(folder.write("f.flsh", flsh_text(record_lines(2, 16) + c.info)).string());
        h.click("open_file_button");
        EXPECT_EQ(h.enabled("update_button"), c.update_enabled);
        // A null verdict means the case checks only the button state, not the end of the log.
        if (c.verdict != nullptr) {
            EXPECT_TRUE(h.log().endsWith(QString::fromUtf8(c.verdict) + "\n")) << h.log().toStdString();
        }
    }
}

TEST(UpdaterDialog, SaysWhyAFileWasNotTaken)
{
    TempProgramFolder folder;
    struct Case {
        const char* name;
        QString picked;
        QStringList lines;   // the log's last lines
    };
    // This path inside the temporary folder is never written, so opening it fails and the dialog
    // logs the path followed by the system's error text.
    const QString missing = QString::fromStdString((folder.path() / "missing.flsh").string());
    const Case cases[] = {
        {"a cancelled picker", QString(), {"Problem z otwarciem pliku"}},
        {"a missing file", missing, {"Problem z otwarciem pliku", missing + ": No such file or directory"}},
        {"a damaged record",
         QString::fromStdString(folder.write("bad.flsh", flsh_text({linear_base(0x1D00), ":G1000000", "=1234"})).string()),
         {"Nipoprawny plik flsh", "Wiersz 2: błędny rekord"}},
        {"data past the image",
         QString::fromStdString(
             folder.write("far.flsh", flsh_text({linear_base(0x1D50), hex_record(0, 0, counting_bytes(4)), "=1234"})).string()),
         {"Nipoprawny plik flsh", "Wiersz 2: adres 0x9D500000 poza pamięcią programu"}},
        {"no data records",
         QString::fromStdString(folder.write("empty.flsh", flsh_text({":00000001FF", "?V1", "=1234"})).string()),
         {"Nipoprawny plik flsh", "brak rekordów danych"}},
    };
    // One harness and one connection serve every case, so each refusal must also leave the dialog
    // ready for the next pick.
    UpdaterDialogHarness h;
    h.start_device();
    ASSERT_TRUE(h.connect_and_wait());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.picked = c.picked;
        h.click("open_file_button");
        // The log grows from case to case, so only its tail is checked, with the expected lines in
        // order.
        EXPECT_TRUE(h.log().endsWith(c.lines.join('\n') + "\n")) << h.log().toStdString();
        EXPECT_FALSE(h.enabled("update_button"));
        EXPECT_TRUE(h.enabled("open_file_button"));
    }
}

// set_fixed_crc makes the device reply with the given CRC whatever it flashed, while the file's
// "=1234" line supplies the file CRC that is logged as 1234. 0x1111 against 1234 therefore gives
// the failure verdict.
TEST(UpdaterDialog, ReportsTheVerification)
{
    struct Case {
        const char* name;
        std::uint16_t device_crc;
        const char* crc_lines;
        const char* verdict;
    };
    const Case cases[] = {
        {"equal", 0x1234, "Odebrano CRC:\n1234\nCRC pliku:\n1234\n\n", "Weryfikacja pomyślna"},
        {"different", 0x1111, "Odebrano CRC:\n1111\nCRC pliku:\n1234\n\n", "Błąd weryfikacji"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        UpdaterDialogHarness h;
        h.device.set_fixed_crc(c.device_crc);
        h.start_device();
        ASSERT_TRUE(h.connect_and_wait());
        h.picked = QString::fromStdString(folder.write("f.flsh", flsh_text(record_lines(2, 16) + std::vector<std::string>{"?V1", "=1234"})).string());
        h.click("open_file_button");
        h.click("update_button");
        ASSERT_TRUE(h.wait_for_log("Koniec"));
        const QString log = h.log();
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.crc_lines) + QString::fromUtf8(c.verdict) +
                                 "\nProszę zdjąć zworkę PR, jeżeli została założona\nKoniec\n"));
        // The device must start even after a mismatch, so RUN is sent whichever verdict is logged.
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.device.started(); }, 5000)) << "RUN also after a mismatch";
    }
}

TEST(UpdaterDialog, AnUnansweredChunkEndsTheChainAndGivesTheButtonsBack)
{
    UpdaterSettings settings = UpdaterDialogHarness::quick_settings();
    // The first field is the number of tries, the same field that gives INFO its 30 tries in
    // quick_settings. Three short tries make the give-up come fast.
    settings.armings.program = {3, 50};
    UpdaterDialogHarness h(true, true, settings);
    // The device leaves chunk 2 unanswered, so chunks 0 and 1 are acknowledged and chunk 2 is sent
    // three times. That is where the 2 + 3 PROGRAM frames below come from.
    h.device.set_silent_chunk(2);
    h.start_device();
    ASSERT_TRUE(h.connect_and_wait());
    h.picked = QString::fromStdString(fixture("srec_32.flsh").string());
    h.click("open_file_button");
    h.click("update_button");
    ASSERT_TRUE(h.wait_for_log("Start programowania..."));
    EXPECT_FALSE(h.enabled("open_file_button")) << "kept disabled while the chain runs";
    EXPECT_FALSE(h.enabled("update_button"));
    // Connect stays usable during the chain so the user can still disconnect.
    EXPECT_TRUE(h.enabled("connect_button"));
    ASSERT_TRUE(h.wait_for_log(no_reply));
    EXPECT_TRUE(h.enabled("open_file_button"));
    EXPECT_TRUE(h.enabled("update_button"));
    h.settle_device();
    // No CRC request follows the give-up, so the chain ended at the failed chunk.
    EXPECT_EQ(h.frames_of(BOOT_CMD_CRC), 0u);
    EXPECT_EQ(h.frames_of(BOOT_CMD_PROGRAM), 2u + 3u) << "no PROGRAM frame after the give-up";
}

TEST(UpdaterDialog, ButtonsStayDisabledUntilTheChainEnds)
{
    UpdaterDialogHarness h;
    h.start_device();
    ASSERT_TRUE(h.connect_and_wait());
    h.picked = QString::fromStdString(fixture("srec_32.flsh").string());
    h.click("open_file_button");
    h.click("update_button");
    // Checked at two points inside the chain, because the buttons must stay disabled from the
    // start of programming through the CRC exchange.
    for (const char* step : {"Start programowania...", "Programowanie zakończone"}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(h.wait_for_log(QString::fromUtf8(step)));
        EXPECT_FALSE(h.enabled("open_file_button"));
        EXPECT_FALSE(h.enabled("update_button"));
    }
    ASSERT_TRUE(h.wait_for_log("Koniec"));
    EXPECT_TRUE(h.enabled("open_file_button"));
    EXPECT_TRUE(h.enabled("update_button"));
}

TEST(UpdaterDialog, FindsTheCableInThePortList)
{
    struct Case {
        const char* name;
        bool listed;
        bool cable;
        bool cable_line;
        int selected;   // index in the sorted list
    };
    const Case cases[] = {
        {"cable listed", true, true, true, 0},   // /dev/pts/N sorts before /dev/ttyS9
        {"no cable", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdaterDialogHarness h(c.listed, c.cable);
        auto* list = h.control<QComboBox>("com_list");
        // The fixed /dev/ttyS9 plus the pty. listed is true in both cases, so the pty is always
        // present.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentIndex(), c.selected);
        const QString cable_line =
            "Kabel USB prawdopodobnie wykryty na porcie : " + QString::fromStdString(h.slave_path()) + "\n";
        // The text for no cable includes a trailing space and an empty line, and the comparison
        // keeps both.
        EXPECT_EQ(h.log(), c.cable_line ? cable_line : QString("Nie znaleziono kabla USB \n\n"));
    }
}

TEST(UpdaterSeams, ListTheConfigurationProgramsPortsByPath)
{
    // Only the port with vendor id 0x0403 must count as the cable. A port with no vendor id and
    // one with 0x10C4 must not. The ports come back ordered by path.
    const FakeSerialPorts listed({{"ttyS0", "/dev/ttyS0", std::nullopt}, {"ttyUSB0", "/dev/ttyUSB0", std::uint16_t{0x0403}},
                                  {"ttyUSB1", "/dev/ttyUSB1", std::uint16_t{0x10C4}}});
    const std::vector<UpdaterPort> ports = system_updater_seams().list_ports();
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].path, "/dev/ttyS0");
    EXPECT_FALSE(ports[0].usb_cable);
    EXPECT_EQ(ports[1].path, "/dev/ttyUSB0");
    EXPECT_TRUE(ports[1].usb_cable);
    EXPECT_FALSE(ports[2].usb_cable);
}

TEST(UpdaterDialog, ConnectsToATypedPath)
{
    // With listed false, only /dev/ttyS9 is offered, so the pty can be reached only by typing its
    // path into the combo's edit field.
    UpdaterDialogHarness h(false, false);
    auto* list = h.control<QComboBox>("com_list");
    EXPECT_EQ(list->currentText(), "/dev/ttyS9");
    list->lineEdit()->setText(QString::fromStdString(h.slave_path()));
    h.start_device();
    ASSERT_TRUE(h.connect_and_wait());
    // A typed path connects without being added to the list, and the list is locked while
    // connected.
    EXPECT_EQ(list->count(), 1) << "typed text is not added";
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(h.control("connect_button")->text(), "Rozłącz");
}

TEST(UpdaterDialog, SaysWhyThePortDidNotOpen)
{
    TempProgramFolder folder;
    const std::string file = folder.write("not-a-port", "text").string();
    struct Case {
        const char* name;
        std::string path;
        const char* message;
        QString reason;
    };
    // A missing device fails on open. A regular file opens but fails when the port is set up, so
    // the two cases show different messages and system errors.
    const Case cases[] = {
        {"missing device", "/dev/lumexa-missing", "Not able to open com port!", "/dev/lumexa-missing: No such file or directory"},
        {"a regular file", file, "Error in setting the COM port!",
         QString::fromStdString(file) + ": Inappropriate ioctl for device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdaterDialogHarness h(false, false);
        h.control<QComboBox>("com_list")->lineEdit()->setText(QString::fromStdString(c.path));
        h.click("connect_button");
        ASSERT_EQ(h.messages.size(), 1u);
        EXPECT_EQ(h.messages[0], c.message);
        EXPECT_TRUE(h.log().endsWith("Próba uruchomienia bootloadera\n" + c.reason + "\n"));
        EXPECT_EQ(h.control("connect_button")->text(), "Połącz");
        EXPECT_FALSE(h.enabled("open_file_button"));
    }
    // Trying to use the file as a port must leave its contents unchanged.
    EXPECT_EQ(read_file_bytes(file), "text");
}

TEST(UpdaterDialog, EachDisconnectSendsOneRun)
{
    UpdaterSettings settings = UpdaterDialogHarness::quick_settings();
    settings.handshake = {};   // the firmware answers at once; the full limits absorb a busy machine
    UpdaterDialogHarness h(true, true, settings);
    // The running firmware sends its 'C' at once, so every round goes through the handshake
    // quickly.
    h.device.set_running_firmware({0ms, 10ms, EmulatedBootloader::RunningFirmware::Answer::ack, 0ms});
    h.start_device();
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(h.connect_and_wait());
        EXPECT_FALSE(h.log().contains("Proszę:")) << "the running firmware took the block";
        h.click("connect_button");
        EXPECT_TRUE(h.log().endsWith("Rozłączono\n"));
        EXPECT_FALSE(h.control<QComboBox>("com_list")->isEnabled());
        EXPECT_EQ(h.control("connect_button")->text(), "Połącz");
        // Each round waits for exactly round + 1 RUN frames before the next connect, so a missing
        // or doubled RUN fails in the round that caused it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.frames_of(BOOT_CMD_RUN) == static_cast<std::size_t>(round + 1); }, 5000));
    }
    h.settle_device();
    std::vector<std::string> sequence;
    for (const auto& frame : h.device.frames())
        sequence.push_back(frame.handshake_block ? "block" : std::to_string(frame.code));
    std::vector<std::string> expected;
    for (int round = 0; round < rounds; ++round)
        expected.insert(expected.end(), {"block", "1", "5"});
    EXPECT_EQ(sequence, expected) << "one RUN a round and nothing between it and the next handshake";
}

TEST(UpdaterDialog, DisconnectDuringProgrammingStopsTheChunks)
{
    UpdaterDialogHarness h;
    h.start_device();
    ASSERT_TRUE(h.connect_and_wait());
    h.picked = QString::fromStdString(fixture("objcopy_64k.flsh").string());
    h.click("open_file_button");
    h.click("update_button");
    // At least five answered chunks make sure the disconnect lands in the middle of the chain, not
    // before it or after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.device.chunks_answered() >= 5; }, 10000));
    h.click("connect_button");
    EXPECT_TRUE(h.log().endsWith("Rozłączono\n"));
    h.settle_device();
    // The last frame being RUN means the disconnect sent RUN and stopped the chunk sends.
    EXPECT_EQ(h.device.frames_codes().back(), BOOT_CMD_RUN) << "no PROGRAM frame after the disconnect";
    EXPECT_EQ(h.frames_of(BOOT_CMD_RUN), 1u);
    EXPECT_FALSE(h.enabled("open_file_button"));
    EXPECT_FALSE(h.enabled("update_button"));
}

TEST(UpdaterDialog, DropsAReplyQueuedByAStoppedWorker)
{
    UpdaterDialogHarness h;
    h.start_device();
    ASSERT_TRUE(h.connect_and_wait());
    // The id of the worker that ran the connection, taken before the disconnect stops it.
    const unsigned worker = h.dialog->current_worker();
    h.click("connect_button");
    BootReply info;
    info.code = BOOT_CMD_INFO;
    // Shaped like a normal INFO reply, so that only the stale worker id can make the dialog drop
    // it.
    info.data = {1, 2, 1};
    info.count = 3;
    h.dialog->OnBootResponse(info, worker);
    h.dialog->OnBootNoResponse(BOOT_CMD_INFO, worker);
    EXPECT_TRUE(h.log().endsWith("Rozłączono\n"));
    EXPECT_FALSE(h.enabled("open_file_button"));
    // A no-answer report from the stopped worker must not add the no-reply line either.
    EXPECT_EQ(count_of(h.log(), no_reply), 0u);
}

TEST(UpdaterDialog, ClosingDuringProgrammingSendsNothing)
{
    UpdaterDialogHarness h;
    h.start_device();
    ASSERT_TRUE(h.connect_and_wait());
    h.picked = QString::fromStdString(fixture("objcopy_64k.flsh").string());
    h.click("open_file_button");
    h.click("update_button");
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.device.chunks_answered() >= 5; }, 10000));
    // Unlike a disconnect, closing and destroying the dialog must send nothing, so the last frame
    // stays PROGRAM and no RUN appears.
    h.dialog->close();
    h.dialog.reset();
    QTest::qWait(0);   // calls the worker queued before the close run on nothing
    h.settle_device();
    EXPECT_EQ(h.device.frames_codes().back(), BOOT_CMD_PROGRAM);
    EXPECT_EQ(h.frames_of(BOOT_CMD_RUN), 0u);
}

TEST(UpdaterDialog, ProgressFollowsTheTimer)
{
    UpdaterSettings settings = UpdaterDialogHarness::quick_settings();
    // A 10 ms progress interval lets the bar catch up with the INFO tries quickly.
    settings.progress_interval = 10ms;
    UpdaterDialogHarness h(true, true, settings);
    h.start_device();
    ASSERT_TRUE(h.connect_and_wait());
    auto* bar = h.dialog->findChild<QProgressBar*>("progress_bar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() == 30; }, 5000)) << "INFO's 30 tries as the range";
    EXPECT_EQ(bar->value(), 30) << "the answer cleared the tries";
}

TEST(UpdaterDialog, ProgressIsEmptyAfterNoResponse)
{
    UpdaterSettings settings = UpdaterDialogHarness::quick_settings();
    // Three INFO tries of 20 make the failure come fast. No device is started, so nothing answers.
    settings.armings.info = {3, 20};
    UpdaterDialogHarness h(true, true, settings);   // no device answers: neither the handshake nor INFO
    h.click("connect_button");
    ASSERT_TRUE(h.wait_for_log(no_reply));
    // Called directly so the check does not have to wait for the timer to fire after the failure.
    h.dialog->OnTimer();
    auto* bar = h.dialog->findChild<QProgressBar*>("progress_bar");
    EXPECT_EQ(bar->value(), bar->minimum()) << "not full after a failure";
}

TEST(LumexaUpdate, StartsAndStaysUp)
{
    QProcess program;
    // The offscreen platform lets the real program start without a display.
    program.setProcessEnvironment([] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A sanitizer build's program paints through Qt's raster threads, whose own
        // synchronisation ThreadSanitizer cannot see; the dialog tests check the updater's threads.
        env.insert("TSAN_OPTIONS", "halt_on_error=0:report_bugs=0");
        return env;
    }());
    program.start(LUMEXA_UPDATE_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Still running after 1.5 s counts as staying up. The kill and the wait that follow make sure
    // no process outlives the test.
    EXPECT_FALSE(program.waitForFinished(1500)) << "still running until the test ends it";
    program.kill();
    program.waitForFinished(10000);
}
} // namespace
