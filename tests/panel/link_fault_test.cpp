// Configuration reads and writes through the panel emulator on a link that flips bits, drops,
// duplicates, delays and holds back bytes (seeded, in virtual time). Every run must end with the
// exact image or with the command's failure message and nothing applied; the table of outcomes
// is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "image/section_structures.h"
#include "link/link_kind.h"
#include "panel/panel_command.h"
#include "panel/panel_commands.h"
#include "platform/texts.h"
#include "support/configuration_state.h"
#include "support/emulated_line.h"

namespace {

constexpr char panel_password[] = "408263";
// One row of the table: the line's faults, how many runs (each a read and a write), and how
// many reads at least must end exact on a line that a careful receiver survives.
struct FaultRow {
    FaultRates rates;
    int runs;
    int exact_reads_floor = 0;
};

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of_image(const ConfigImage& image)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&image);
    return Bytes(p, p + sizeof image);
}

// Every structure the image fills, one after the other.
Bytes structures()
{
    Bytes out;
    for (const ImageSection& s : image_sections()) out.insert(out.end(), s.structure.begin(), s.structure.end());
    const auto* t = reinterpret_cast<const std::uint8_t*>(thermostats);
    out.insert(out.end(), t, t + sizeof thermostats);
    const auto* c = reinterpret_cast<const std::uint8_t*>(&camera_paths);
    out.insert(out.end(), c, c + sizeof camera_paths);
    return out;
}

// A packed image with the panel's password and `marker` spread over a few sections.
Bytes image_with(std::uint8_t marker)
{
    reset_configuration_globals();
    std::memcpy(comm_settings.comm_password, panel_password, 6);
    stored_module_table.entries[6].software_version = 20;
    for (std::size_t i = 0; i < 40; ++i) bytes_of(input_records)[i * 97] = static_cast<std::uint8_t>(marker + i);
    std::memset(phone_numbers[0], '0' + marker % 10, 12);
    EXPECT_EQ(pack_config_image(), static_cast<int>(image_size));
    Bytes image = bytes_of_image(config_image);
    reset_configuration_globals();
    return image;
}

void load_structures(const Bytes& image)
{
    std::memcpy(&config_image, image.data(), image_size);
    ASSERT_TRUE(unpack_config_image());
    config_image = ConfigImage{};
}

struct Tally {
    int runs = 0, exact = 0, clean = 0, unconfirmed = 0, corrupted = 0;
    std::vector<std::string> corrupted_runs;
};

bool shown(const std::vector<std::string>& statuses, const char* key)
{
    return std::find(statuses.begin(), statuses.end(), text(key)) != statuses.end();
}

class LinkFaultTest : public ::testing::TestWithParam<FaultRow> {
protected:
    void SetUp() override { set_link_kind(LinkKind::cable); }

    ConfigurationState state;
    const Bytes old_image = image_with(1);
    const Bytes new_image = image_with(2);
};

TEST_P(LinkFaultTest, ReadsAndWritesEndExactOrFailCleanly)
{
    const FaultRates rates = GetParam().rates;
    const int runs_per_rate = GetParam().runs;
    load_structures(old_image);
    const Bytes panel_structures = structures();
    reset_configuration_globals();
    const Bytes empty_structures = structures();

    Tally reads, writes;
    long faults = 0;
    for (int run = 0; run < runs_per_rate; ++run) {
        const std::uint64_t seed = static_cast<std::uint64_t>(run) * 7919 + 17;
        {   // A read into empty structures.
            reset_configuration_globals();
            forget_reference_image();
            EmulatedLine r(rates, seed, old_image);
            r.stepper.window.set_request_texts({panel_password, "Test", "stan"});
            r.stepper.run(cmd_read_config);
            faults += r.line->counts().total();
            const auto statuses = r.stepper.statuses();
            const Bytes now = structures();
            ++reads.runs;
            if (now == panel_structures && shown(statuses, "IDS_133"))
                ++reads.exact;
            else if (now == empty_structures && !shown(statuses, "IDS_133") &&
                     (shown(statuses, "IDS_582") || shown(statuses, "IDS_580")))
                ++reads.clean;
            else {
                ++reads.corrupted;
                reads.corrupted_runs.push_back("read seed " + std::to_string(seed));
            }
        }
        {   // A write of the new configuration: whole, or as a difference against the panel's.
            reset_configuration_globals();
            load_structures(new_image);
            if (run % 2 == 0)
                forget_reference_image();
            else {
                ConfigImage reference;
                std::memcpy(&reference, old_image.data(), image_size);
                set_reference_image(reference);
            }
            EmulatedLine r(rates, seed + 1, old_image);
            r.stepper.window.set_request_texts({panel_password, "Test", "stan"});
            r.stepper.run(cmd_write_config);
            faults += r.line->counts().total();
            const auto statuses = r.stepper.statuses();
            const Bytes held = r.emulator->panel().image;
            const bool reported = shown(statuses, "IDS_573");
            const bool failed = shown(statuses, "IDS_578");
            ++writes.runs;
            if (held == bytes_of_image(write_image) && reported && !failed)
                ++writes.exact;
            else if (held == old_image && failed && !reported)
                ++writes.clean;
            else if (held == bytes_of_image(write_image) && failed && !reported && !reference_valid)
                ++writes.unconfirmed;   // the panel's acknowledgement was lost: the next write is whole
            else {
                ++writes.corrupted;
                writes.corrupted_runs.push_back("write seed " + std::to_string(seed + 1));
            }
        }
    }

    std::printf("%-26s %-6s %5s %6s %6s %12s %10s\n", "rate", "kind", "runs", "exact", "clean", "unconfirmed",
                "corrupted");
    for (const auto& [kind, t] : {std::pair{"read", reads}, std::pair{"write", writes}})
        std::printf("%-26s %-6s %5d %6d %6d %12d %10d\n", rates.name().c_str(), kind, t.runs, t.exact, t.clean,
                    t.unconfirmed, t.corrupted);
    std::printf("faults injected: %ld\n", faults);
    EXPECT_EQ(reads.corrupted, 0) << testing::PrintToString(reads.corrupted_runs);
    EXPECT_EQ(writes.corrupted, 0) << testing::PrintToString(writes.corrupted_runs);
    if (rates.name() == FaultRates{}.name()) {
        // The line without faults: the check itself sees every transfer through.
        EXPECT_EQ(reads.exact, runs_per_rate);
        EXPECT_EQ(writes.exact, runs_per_rate);
    } else {
        EXPECT_GT(faults, 0);
    }
    EXPECT_GE(reads.exact, GetParam().exact_reads_floor);
}

FaultRow bit_errors(double rate) { return {FaultRates{.bit_flip = rate}, 200}; }

INSTANTIATE_TEST_SUITE_P(Rates, LinkFaultTest,
                         ::testing::Values(FaultRow{FaultRates{}, 40}, bit_errors(1e-4), bit_errors(1e-3),
                                           FaultRow{FaultRates{.drop = 0.01}, 200},
                                           FaultRow{FaultRates{.duplicate = 0.01}, 100},
                                           FaultRow{FaultRates{.delay = 0.001}, 100},
                                           // A pause in mid-block costs the block one more send.
                                           FaultRow{FaultRates{.late = 1e-4}, 20, 19}),
                         [](const testing::TestParamInfo<FaultRow>& info) {
                             std::string name = info.param.rates.name();
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

} // namespace
