// shipped_settings.h - a value of the shipped LumexaGSMManager.ini installed for engine tests.
#pragma once
#include "panel/panel_commands.h"
#include "platform/program_settings.h"
#include "support/temp_program_folder.h"

// Adds the shipped factory user code to the installed program settings while alive.
class ShippedFactoryUserCode {
public:
    ShippedFactoryUserCode() : previous_(program_settings())
    {
        ProgramSettings settings = previous_;
        settings.values[factory_user_code_setting] =
            read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings.value(factory_user_code_setting);
        install_program_settings(settings);
    }
    ~ShippedFactoryUserCode() { install_program_settings(previous_); }
    ShippedFactoryUserCode(const ShippedFactoryUserCode&) = delete;
    ShippedFactoryUserCode& operator=(const ShippedFactoryUserCode&) = delete;

private:
    ProgramSettings previous_;
};
