// program_folder.h - the folder of the program file, where config.ini, the program settings and
// data/ live, and the program file itself. Tests point them at a temporary folder.
#pragma once
#include <filesystem>

std::filesystem::path program_folder();
void set_program_folder(const std::filesystem::path& folder);   // empty: the executable's folder
std::filesystem::path data_file(const std::filesystem::path& name);   // program_folder()/data/name

// The running program's file, taken at the first call (made at start-up, before any window) and
// kept: once an update has replaced the file, /proc/self/exe names "... (deleted)".
std::filesystem::path program_file();
void set_program_file(const std::filesystem::path& file);   // empty: the executable, as first taken
