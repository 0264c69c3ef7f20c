// record_bytes.h - records and byte strings as the tests compare them: a record's bytes, a part of
// a byte string, a padded block, the numbers 1..n as bytes. Header-only.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "image/section_structures.h"

using Bytes = std::vector<std::uint8_t>;

template <class T>
Bytes bytes(const T& record)
{
    const auto span = bytes_of(record);
    return {span.begin(), span.end()};
}

inline Bytes at(const Bytes& b, std::size_t offset, std::size_t n)
{
    return {b.begin() + static_cast<std::ptrdiff_t>(offset), b.begin() + static_cast<std::ptrdiff_t>(offset + n)};
}

// head, then zero bytes up to size. Made at full size first: a braced list grown by resize()
// draws a false GCC 12 warning (-Warray-bounds).
inline Bytes zero_padded(std::initializer_list<std::uint8_t> head, std::size_t size)
{
    Bytes b(std::max(size, head.size()), 0x00);
    std::copy(head.begin(), head.end(), b.begin());
    return b;
}

inline Bytes one_to(int n)
{
    Bytes b;
    for (int i = 1; i <= n; ++i) b.push_back(static_cast<std::uint8_t>(i));
    return b;
}
