// program_values.cpp - storage of the program-wide values. Engine side, no Qt.
#include "image/program_values.h"

int program_version = 0;
std::string settings_file_name = "config.tvq";
const std::string placeholder_text = "----";
std::string picked_module_name = "0";
