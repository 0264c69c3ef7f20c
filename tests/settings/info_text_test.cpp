// info_text_test.cpp - the information text between the memo and its NAPIS field: line ends,
// the code page, the 1023-byte limit and bounded reads.
#include "settings/info_text.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "support/configuration_state.h"

namespace {

// Returns the first n raw bytes of text_settings as a string, so embedded NULs and code-page bytes
// are compared exactly.
std::string field_bytes(std::size_t n)
{
    return std::string(reinterpret_cast<const char*>(bytes_of(text_settings).data()), n);
}

} // namespace

TEST(InfoText, LinesAreStoredWithCrLfAndShownAsBreaks)
{
    ConfigurationState state;
    store_info_text(text_settings, "Linia 1\nZażółć\n");
    // Each newline is stored as CR LF and each accented letter as one code-page byte. That gives
    // 17 text bytes and a NUL, and bytes 18 and 19 are zero as well.
    EXPECT_EQ(field_bytes(20), std::string("Linia 1\r\nZa\xBF\xF3\xB3\xE6\r\n\0", 18) + std::string(2, '\0'));
    EXPECT_EQ(info_text_for_memo(text_settings), "Linia 1\nZażółć\n");
    // Storing the shown text again must give the same 18 bytes, so showing and then collecting the
    // memo changes nothing.
    store_info_text(text_settings, info_text_for_memo(text_settings));   // show + collect is stable
    EXPECT_EQ(field_bytes(18), std::string("Linia 1\r\nZa\xBF\xF3\xB3\xE6\r\n\0", 18));
}

TEST(InfoText, CutsTo1023BytesNeverBetweenCrAndLf)
{
    struct Case { const char* name; std::string memo; std::size_t stored_length; };
    // 1023 text bytes leave room for the NUL in byte 1023. With 1022 'a's and "\nb", the CR would
    // fall on byte 1022 as the last kept byte, so it is dropped and 1022 bytes remain. With 1021
    // 'a's, the CR LF fits exactly and 1023 bytes are kept.
    const Case cases[] = {
        {"exactly 1023", std::string(1023, 'a'), 1023},
        {"one more is cut", std::string(1024, 'a'), 1023},
        {"CR would be the last byte", std::string(1022, 'a') + "\nb", 1022},
        {"CR LF fits whole", std::string(1021, 'a') + "\nb", 1023},
        {"a letter of two UTF-8 bytes is one code-page byte", std::string(1022, 'a') + "ż", 1023},
    };
    ConfigurationState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(&text_settings, 0x55, sizeof text_settings);
        store_info_text(text_settings, c.memo);
        const std::string stored = field_bytes(1024);
        EXPECT_EQ(stored.find('\0'), c.stored_length);
        EXPECT_NE(stored[c.stored_length - 1], '\r');
        // The field is 1024 bytes, so byte 1024 is the first byte past it and must keep the 0x55
        // fill.
        EXPECT_EQ(bytes_of(text_settings)[1024], 0x55);   // bytes after the field are kept
    }
}

TEST(InfoText, UnterminatedFieldIsReadBounded)
{
    ConfigurationState state;
    // Filling the whole structure with 'x' leaves no NUL anywhere, so the read must stop by itself
    // after 1023 bytes.
    std::memset(&text_settings, 'x', sizeof text_settings);
    EXPECT_EQ(info_text_for_memo(text_settings), std::string(1023, 'x'));
}
