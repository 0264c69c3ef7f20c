// program_folder.h - the folder of the program file, where config.ini, the program settings and
// data/ live. Tests point it at a temporary folder.
#pragma once
#include <filesystem>

std::filesystem::path program_folder();
void set_program_folder(const std::filesystem::path& folder);   // empty: the executable's folder
std::filesystem::path data_file(const std::filesystem::path& name);   // program_folder()/data/name
