// settings_file_fuzz.cpp - libFuzzer entry point: read_settings_file on a file in memory. The
// first byte chooses the input's form: odd, the raw file bytes; even, a plain image whose length
// is taken when it lies in 5..52412 (else 52412) and whose CRC is made right before the program's writer
// enciphers it, so that the version checks and the unpack are reached. A file that was read is
// then shown, packed, planned for a write and compared, through the routines the pages use.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "image/config_image.h"
#include "image/crc16.h"
#include "image/settings_file.h"
#include "logic/logic_cells.h"
#include "logic/logic_model.h"
#include "logic/vocabulary_loader.h"
#include "panel/panel_commands.h"
#include "platform/program_folder.h"
#include "settings/allocation_rows.h"
#include "settings/gprs_settings.h"
#include "settings/hub_steps.h"
#include "settings/info_text.h"
#include "settings/io_totals.h"
#include "settings/keypad_rules.h"
#include "settings/mms_centres.h"
#include "settings/module_lists.h"
#include "settings/module_table_rules.h"
#include "settings/notification_block.h"
#include "settings/schedule_timers.h"
#include "support/configuration_state.h"
#include "support/temp_program_folder.h"

namespace {

std::vector<std::uint8_t> file_of_plain_image(std::span<const std::uint8_t> plain)
{
    ConfigImage image{};
    std::memcpy(&image, plain.data(), std::min(plain.size(), image_size));
    std::uint32_t length = read_le32(image.length);
    if (length < 5 || length > image_size) length = image_size;
    write_le32(image.length, length);
    // The CRC field lies inside the first L - 4 bytes only for L above 52412 - 4: never here.
    write_le16(image.crc, crc16({reinterpret_cast<const std::uint8_t*>(&image), length - 4}));
    const std::array<std::uint8_t, 8> board{};
    return settings_file_bytes(image, board, *settings_file_key());
}

void show_through_the_pages_rules()
{
    (void)object_code_text(gprs_settings);
    (void)test_code_text(gprs_settings);
    (void)info_text_for_memo(text_settings);
    for (const EventNotification& n : event_notifications) {
        (void)notification_block_to_cells(n.start);
        (void)notification_block_to_cells(n.end);
    }
    for (const NotificationBlock* b : {&intercom_settings.call, &analog_input.high_level, &analog_input.low_level,
                                       &analog_input.gradient})
        (void)notification_block_to_cells(*b);
    for (const TempSensor& t : temp_sensors)
        for (const NotificationBlock* b : {&t.alarm1, &t.alarm2, &t.gradient, &t.fault}) (void)notification_block_to_cells(*b);
    for (const ScheduleTimer& t : schedule_timers) (void)schedule_timer_view(t);
    (void)plan_module_tree(stored_module_table, addable_module_names());
    update_io_totals();
    for (int n = 1; n <= 48; ++n) (void)input_display_name(n);
    for (int n = 1; n <= 32; ++n) (void)output_display_name(n);
    fill_input_map();
    fill_output_map();
    for (const AllocationRows* rows : {&input_allocation, &output_allocation})
        for (int i = 0; i < std::clamp(rows->count, 0, static_cast<int>(rows->rows.size())); ++i)
            (void)allocation_cells(rows->rows[static_cast<std::size_t>(i)], true);
    for (int k = 0; k < 4; ++k) (void)keypad_tamper_zone(k);
    (void)mms_centre_item_for(MmsCentreTable{}, general_options);
    for (int row = 0; row < max_logic_rows; ++row) {
        (void)logic_row_cells(logic_program, row, logic_vocabulary);
        (void)row_name(logic_program, row);
    }
    for (int ref = 0; ref <= max_text_reference + 1; ++ref) (void)pool_text(logic_program, ref);
    (void)logic_timer_cells(logic_program, logic_vocabulary);
    mask_output_values();
    raise_hub_version();
    check_hub_polarity();
}

void write_back()
{
    const ConfigImage before = reference_image;
    (void)plan_config_write(false);
    std::array<std::uint8_t, diff_list_capacity> differences{};
    (void)diff_images(write_image, before, differences, diff_compared_length);
    (void)pack_config_image();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    set_program_folder(source_dir());
    install_program_settings(settings_with_shipped_keys());
    logic_vocabulary = load_logic_vocabulary().vocabulary;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    reset_configuration_globals();
    FuzzInput input(data, size);
    const bool raw = (input.u8() & 1) != 0;
    const auto rest = input.rest();
    if (raw)
        file.set(rest);
    else
        file.set(file_of_plain_image(rest));
    if (read_settings_file(file.path()) != SettingsFileRead::read) return 0;
    show_through_the_pages_rules();
    write_back();
    return 0;
}
