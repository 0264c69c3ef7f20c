// Stream cipher: keystreams against written-down bytes and digests, round trips, the second key
// from the program settings, and two threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <thread>
#include <vector>

#include "image/cipher.h"
#include "platform/program_settings.h"
#include "support/sha256.h"

namespace {

// Takes the first 16 characters of the text as the key bytes; every caller here passes exactly 16
// characters.
std::array<std::uint8_t, 16> key_of(std::string_view text)
{
    std::array<std::uint8_t, 16> key{};
    std::copy_n(text.begin(), key.size(), key.begin());
    return key;
}

// Running the cipher over a zero buffer gives the bytes these tests call the keystream, so
// expected values need no plain text beside them.
std::vector<std::uint8_t> keystream(std::size_t length, std::string_view key_text)
{
    std::vector<std::uint8_t> buffer(length, 0);
    crypt_buffer(buffer, key_of(key_text));
    return buffer;
}

// Copies count bytes starting at from; callers keep from + count within v.
std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& v, std::size_t from, std::size_t count)
{
    return {v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// The shipped second key; the shipped file's values are checked against the same literals.
class CipherTest : public ::testing::Test {
protected:
    // crypt_buffer takes its second key from the installed program settings (see the test at 445),
    // so every test runs under the shipped second key.
    void SetUp() override
    {
        ProgramSettings s;
        s.cipher_second_key = "zo5k -n#";
        install_program_settings(s);
    }
    // Puts back default settings so that later tests in the same binary do not inherit this key.
    void TearDown() override { install_program_settings(ProgramSettings{}); }
};

constexpr std::string_view file_key = "K7W2N5Q8D4LMVBHX";   // first 16 of the shipped file key

} // namespace

TEST_F(CipherTest, KeystreamUnderTheShippedKeys)
{
    // 52412 is the full image length, so the stream is pinned over a whole file: its first 16
    // bytes, the wrap at 256, and the digest of all of it.
    const std::vector<std::uint8_t> stream = keystream(52412, file_key);
    EXPECT_EQ(slice(stream, 0, 16), (std::vector<std::uint8_t>{0xDA, 0xF8, 0x35, 0x4B, 0x17, 0xAB, 0xBD, 0x64,
                                                               0x80, 0xF5, 0xBC, 0xE6, 0x83, 0x04, 0xC0, 0xE0}));
    // Bytes 252..259 cross the point where the stream index wraps at 256.
    EXPECT_EQ(slice(stream, 252, 8), (std::vector<std::uint8_t>{0xA4, 0x58, 0x00, 0x17, 0xEC, 0x70, 0x72, 0xCA}));
    // The digest covers every byte, so a change anywhere in the 52412 bytes fails here even if the
    // sampled slices still match.
    EXPECT_EQ(sha256_hex(stream), "5cffe93d6ea0e789059de10c5f8121f7266bb4ec71a6fed2b0611cca929671ad");
}

TEST_F(CipherTest, KeystreamUnderAnotherKey)
{
    // A second key with different expected bytes shows that the stream depends on the key.
    EXPECT_EQ(keystream(16, "0123456789ABCDEF"),
              (std::vector<std::uint8_t>{0xE0, 0xA1, 0x99, 0xEC, 0x74, 0x9F, 0x46, 0x96,
                                         0x40, 0xC6, 0xB8, 0x3D, 0x1F, 0x73, 0x3A, 0x4C}));
}

TEST_F(CipherTest, HighKeyBytesCountAsUnsigned)
{
    std::array<std::uint8_t, 16> key{};
    // Key bytes 0xF0..0xFF all have the top bit set, so these expected bytes fix the stream that
    // unsigned key bytes give.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(0xF0 + i);
    std::vector<std::uint8_t> buffer(16, 0);
    // The _ex form takes the second key as an explicit 64-bit value instead of reading it from the
    // settings.
    crypt_buffer_ex(buffer, key, 0x8899AABBCCDDEEFFull);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0x05, 0xC5, 0x3D, 0x0E, 0xD7, 0x32, 0x44, 0x49,
                                                 0xAB, 0x28, 0x38, 0xEA, 0x29, 0xD1, 0x5A, 0x26}));
}

TEST_F(CipherTest, SecondCallRestoresEveryLength)
{
    // Lengths cover empty, one byte, each side of the 256 wrap, and a whole image.
    for (const std::size_t length : {0u, 1u, 255u, 256u, 257u, 52412u}) {
        SCOPED_TRACE(length);
        std::vector<std::uint8_t> plain(length);
        // i * 7 + 3 gives 3, 10, 17, … wrapping mod 256, so the plain text is not constant.
        for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
        std::vector<std::uint8_t> buffer = plain;
        crypt_buffer(buffer, key_of(file_key));
        // An empty buffer cannot change, so the difference is checked only when there are bytes.
        if (length > 0) {
            EXPECT_NE(buffer, plain);
        }
        // A second pass with the same key must restore the plain bytes: the cipher is its own
        // inverse.
        crypt_buffer(buffer, key_of(file_key));
        EXPECT_EQ(buffer, plain);
    }
}

TEST_F(CipherTest, EmptyBufferIsLeftAlone)
{
    std::array<std::uint8_t, 4> guard = {1, 2, 3, 4};
    // A zero-length span over guard: guard keeping 1, 2, 3, 4 shows that no byte past the span's
    // end is written.
    crypt_buffer(std::span<std::uint8_t>(guard.data(), 0), key_of(file_key));
    EXPECT_EQ(guard, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST_F(CipherTest, SettingsSecondKeyEqualsItsValueLeastSignificantFirst)
{
    // The value's bytes, least significant first, are the characters of the installed setting, so
    // both calls below must give the same stream.
    EXPECT_EQ(u64_to_bytes(0x236E2D206B356F7Aull),
              (std::array<std::uint8_t, 8>{'z', 'o', '5', 'k', ' ', '-', 'n', '#'}));
    // 300 bytes run past the 256 wrap.
    std::vector<std::uint8_t> with_setting(300, 0x5A);
    std::vector<std::uint8_t> with_value = with_setting;
    crypt_buffer(with_setting, key_of(file_key));
    crypt_buffer_ex(with_value, key_of(file_key), 0x236E2D206B356F7Aull);
    EXPECT_EQ(with_setting, with_value);
}

TEST_F(CipherTest, TwoThreadsAtOnceGiveTheSequentialResults)
{
    // The expected streams are computed one after the other before either thread starts.
    const std::vector<std::uint8_t> expected_a = keystream(52412, file_key);
    const std::vector<std::uint8_t> expected_b = keystream(52412, "0123456789ABCDEF");
    std::vector<std::uint8_t> a(52412, 0);
    std::vector<std::uint8_t> b(52412, 0);
    // Separate buffers and different keys: matching the sequential results shows that concurrent
    // calls do not change each other's output.
    std::thread first([&] { crypt_buffer(a, key_of(file_key)); });
    std::thread second([&] { crypt_buffer(b, key_of("0123456789ABCDEF")); });
    first.join();
    second.join();
    EXPECT_EQ(a, expected_a);
    EXPECT_EQ(b, expected_b);
}
