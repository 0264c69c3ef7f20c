// record_bytes.h - records and byte strings as the tests compare them: a record's bytes, a part of
// a byte string, the numbers 1..n as bytes. Header-only.
#pragma once
#include <cstddef>
#include <cstdint>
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

inline Bytes one_to(int n)
{
    Bytes b;
    for (int i = 1; i <= n; ++i) b.push_back(static_cast<std::uint8_t>(i));
    return b;
}
