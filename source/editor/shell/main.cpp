// main.cpp - entry of the configuration program LumexaGSMManager. No arguments are read.
#include "editor/shell/program_start.h"

int main(int argc, char** argv) { return run_configuration_program(argc, argv); }
