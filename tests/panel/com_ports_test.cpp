// Filling Porty from the platform's listing: sorting, the USB cable by vendor id, the texts.
#include <gtest/gtest.h>

#include "panel/com_ports.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/fake_serial_ports.h"
#include "support/recording_reporter.h"

namespace {

// The two cables are listed out of name order so that the sorting can be seen; `builtin` has no
// vendor id, and `other_adapter` carries a vendor id other than `usb_cable_vendor_id`, so neither
// counts as a cable.
const SerialPortInfo cable_1{"ttyUSB1", "/dev/ttyUSB1", usb_cable_vendor_id};
const SerialPortInfo cable_0{"ttyUSB0", "/dev/ttyUSB0", usb_cable_vendor_id};
const SerialPortInfo builtin{"ttyS0", "/dev/ttyS0", std::nullopt};
const SerialPortInfo other_adapter{"ttyUSB2", "/dev/ttyUSB2", std::uint16_t{0x10C4}};

// `statuses` are the status texts the reporter must have received, in order.
struct ListCase {
    const char* name;
    std::vector<SerialPortInfo> ports;
    bool select_cable;
    std::vector<std::string> statuses;
    std::vector<std::string> items;   // empty: Porty's items untouched
    std::string text;                 // Porty's text afterwards
};

TEST(ListComPorts, MarksUsbCablesAndChoosesTheLast)
{
    // The cable names follow the text in sorted order, each behind its own space, hence the double
    // space after "porcie".
    const std::string two_cables = "Kabel USB wykryty na porcie  ttyUSB0 ttyUSB1";
    const ListCase cases[] = {
        {"no ports: combo left as it was", {}, true, {"Brak dostępnych portów COM"}, {}, "typed"},
        {"two cables and ttyS0: sorted, the last cable chosen", {cable_1, builtin, cable_0}, true,
         {two_cables}, {"ttyS0", "ttyUSB0", "ttyUSB1"}, "ttyUSB1"},
        {"without choosing the cable the text stays", {cable_1, builtin, cable_0}, false,
         {two_cables}, {"ttyS0", "ttyUSB0", "ttyUSB1"}, "typed"},
        {"another vendor's adapter is no cable", {other_adapter, builtin}, true, {},
         {"ttyS0", "ttyUSB2"}, "typed"},
    };
    // Each case gets a fresh reporter, journal, window and port listing, and "typed" is put in
    // Porty first, so a text left unchanged can be told from one that was chosen.
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingReporter reporter;
        EventJournal journal;
        FakeCommWindow window(journal);
        window.type_port_name("typed");
        FakeSerialPorts ports(c.ports);

        list_com_ports(c.select_cable);

        EXPECT_EQ(reporter.statuses(), c.statuses);
        EXPECT_EQ(window.port_names(), c.items);
        EXPECT_EQ(window.port_name(), c.text);
    }
}

// Ports are offered by bare name, or by full path when the name alone would not reach the device.
TEST(ListComPorts, ShowsAPortAndOffersAPathWhereTheNameIsAmbiguous)
{
    // Its location is not /dev/ttyUSB3, so its bare name would open the wrong device; `same_name`
    // shares the name ttyS0 with `builtin` but lives elsewhere.
    const SerialPortInfo elsewhere{"ttyUSB3", "/dev/usb-serial/ttyUSB3", std::nullopt};
    const SerialPortInfo same_name{"ttyS0", "/dev/legacy/ttyS0", std::nullopt};
    struct Case {
        const char* name;
        std::vector<SerialPortInfo> ports;
        const char* typed;
        std::vector<std::string> items;
        std::string text;
    };
    const Case cases[] = {
        {"one built-in port, nothing typed: it is shown", {builtin}, "", {"ttyS0"}, "ttyS0"},
        {"a typed name stays", {builtin}, "ttyS1", {"ttyS0"}, "ttyS1"},
        {"a port not under /dev by its name: its path", {elsewhere, builtin}, "",
         {"/dev/usb-serial/ttyUSB3", "ttyS0"}, "/dev/usb-serial/ttyUSB3"},
        {"two ports of one name: each leads to its own", {same_name, builtin}, "",
         {"/dev/legacy/ttyS0", "ttyS0"}, "/dev/legacy/ttyS0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingReporter reporter;
        EventJournal journal;
        FakeCommWindow window(journal);
        window.type_port_name(c.typed);
        FakeSerialPorts ports(c.ports);

        list_com_ports(true);

        EXPECT_EQ(window.port_names(), c.items);
        EXPECT_EQ(window.port_name(), c.text);
        // Round trip: "ttyS0" must turn back into "/dev/ttyS0", and "/dev/legacy/ttyS0" must stay
        // as it is.
        for (std::size_t i = 0; i < c.ports.size(); ++i)   // every item opens the port it stands for
            EXPECT_EQ(serial_device_path(offered_port_name(c.ports[i])), c.ports[i].location);
    }
}

// A bare name gets "/dev/" in front, a text that already starts with "/" is kept, and an empty
// name stays empty.
TEST(SerialDevicePath, TakesNamesUnderDevAndPathsAsTheyStand)
{
    EXPECT_EQ(serial_device_path("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(serial_device_path("/dev/pts/7"), "/dev/pts/7");
    EXPECT_EQ(serial_device_path(""), "");
}

} // namespace
