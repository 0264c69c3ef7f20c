/*
 * Checks start_program: an absolute path to an existing program starts it, a missing program is
 * not_found, and a bare name fails.
 */
#include <gtest/gtest.h>

#include "platform/process_start.h"
#include "support/temp_program_folder.h"

TEST(StartProgram, ByAbsolutePathOnly)
{
    TempProgramFolder folder;
    EXPECT_EQ(start_program("/bin/true", {}), StartResult::started);
    EXPECT_EQ(start_program(folder.path() / "LumexaUpdate", {}), StartResult::not_found);
    EXPECT_EQ(start_program("true", {}), StartResult::failed);   // never through the search path
}
