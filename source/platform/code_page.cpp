// code_page.cpp - UTF-8 <-> 8-bit code page through glibc iconv; '?' for what cannot convert.
// Each call opens its own conversion descriptor, so calls from several threads do not share state.
#include "platform/code_page.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace {

std::mutex name_lock;
std::string current_name = "CP1250";

// Length of the UTF-8 sequence that starts with `lead`; 1 for a stray byte.
std::size_t utf8_length(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

CodePageText convert(std::string_view input, const std::string& to, const std::string& from, bool from_utf8)
{
    CodePageText result;
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Unknown code page: keep ASCII, mark everything else.
        for (const char c : input) {
            const bool ascii = static_cast<unsigned char>(c) < 0x80;
            result.bytes += ascii ? c : '?';
            result.lossless = result.lossless && ascii;
        }
        return result;
    }
    std::string out(input.size() * 4 + 8, '\0');
    char* in_ptr = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    while (in_left > 0) {
        if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) break;   // cannot happen with 4 bytes out per byte in
        // EILSEQ or EINVAL: one character cannot be converted; write '?' and skip it.
        std::size_t skip = from_utf8 ? utf8_length(static_cast<unsigned char>(*in_ptr)) : 1;
        if (skip > in_left) skip = in_left;
        in_ptr += skip;
        in_left -= skip;
        if (out_left > 0) {
            *out_ptr++ = '?';
            --out_left;
        }
        result.lossless = false;
    }
    iconv_close(cd);
    out.resize(out.size() - out_left);
    result.bytes = std::move(out);
    return result;
}

} // namespace

CodePageText to_code_page(std::string_view utf8) { return convert(utf8, code_page(), "UTF-8", true); }

CodePageText from_code_page(std::string_view bytes) { return convert(bytes, "UTF-8", code_page(), false); }

void set_code_page(const std::string& name)
{
    std::lock_guard lock(name_lock);
    current_name = name.empty() ? std::string("CP1250") : name;
}

std::string code_page()
{
    std::lock_guard lock(name_lock);
    return current_name;
}
