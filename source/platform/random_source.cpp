// random_source.cpp - the system's secure random source (getrandom(2)) and the installable
// override. Any error other than an interrupted call is a failure; nothing weaker stands in.
#include "platform/random_source.h"

#include <atomic>
#include <cerrno>
#include <sys/random.h>

namespace {

class SystemRandomSource final : public RandomSource {
public:
    bool fill(std::span<std::uint8_t> out) override
    {
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t got = getrandom(out.data() + done, out.size() - done, 0);
            if (got < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += static_cast<std::size_t>(got);   // short reads are continued
        }
        return true;
    }
};

SystemRandomSource system_source;
std::atomic<RandomSource*> installed{nullptr};

} // namespace

RandomSource& random_source()
{
    RandomSource* s = installed.load();
    return s ? *s : system_source;
}

void install_random_source(RandomSource* source) { installed.store(source); }
