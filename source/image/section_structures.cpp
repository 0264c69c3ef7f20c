// section_structures.cpp - the section structures of the one configuration the program edits.
// Static storage: all zero at program start.
#include "image/section_structures.h"

// The element counts here must match the extern declarations in section_structures.h, since
// bytes_of takes each section's length from the declared type.
InputRecord input_records[48];
OutputRecord output_records[32];
TestSettings test_settings;
TimeSettings time_settings;
ZoneRecord zones[4];
CounterSettings counter_settings;
SmtpSettings smtp_settings;
CommSettings comm_settings;
GeneralOptions general_options;
GprsSettings gprs_settings;
ScheduleTimer schedule_timers[4];
char phone_numbers[8][17];
char email_addresses[8][31];
TextSettings text_settings;
ModuleTable module_table;
ModuleTable stored_module_table;
AnalogInput analog_input;
TempSensor temp_sensors[4];
LogicProgram logic_program;
// The LogicProgram rules and this script text are separate globals: LogicProgram is section LOGBIN
// and the text is section LOGTXT.
char logic_script[4096];
KeypadSettings keypad_settings[4];
RadioReceiverSettings radio_receiver_settings;
EventNotification event_notifications[10];
HubConfig hub_config;
IntercomSettings intercom_settings;
NetModuleSettings net_module_settings;
// Not a section: the 288 bytes of thermostats fill ConfigImage's fixed extra block 1, and the
// 516-byte camera_paths below fills block 2, both sizes asserted in config_image.h.
ThermostatRecord thermostats[2];
CameraPaths camera_paths;
