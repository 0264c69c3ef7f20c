// The test pipe's virtual time: it moves only while both ends wait, and then to the earlier
// deadline, so what each end reads does not depend on where the scheduler stops a thread. Each
// case holds one end in the middle of its work (awaiting a signal of the other, as a descheduled
// thread would be) and checks what both ends read and when.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_clock.h"
#include "support/virtual_time_pipe.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t start_tick = 1000;

struct Step {
    enum Kind { read, write, pause, purge, signal, await } kind;
    int value = 0;   // time-out or pause in ms, the byte, or the signal's number
};

Step read_for(int ms) { return {Step::read, ms}; }
Step write(char byte) { return {Step::write, byte}; }
Step pause_for(int ms) { return {Step::pause, ms}; }
Step purge() { return {Step::purge}; }
Step signal(int n) { return {Step::signal, n}; }
Step await(int n) { return {Step::await, n}; }

// Signals between the two ends' threads; real time, only to stop one end where a case says.
class Signals {
public:
    void raise(int n)
    {
        const std::lock_guard guard(lock_);
        raised_.insert(n);
        changed_.notify_all();
    }
    bool await(int n)
    {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, 10s, [&] { return raised_.count(n) > 0; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::set<int> raised_;
};

// Runs one end's steps and logs each read as "byte@ms" ("-1@ms" for none), ms since the start;
// then hangs up, so the other end's reads end too.
std::vector<std::string> run_end(VirtualTimePipe& end, const std::vector<Step>& steps, FakeClock& clock, Signals& signals)
{
    std::vector<std::string> log;
    for (const Step& s : steps) {
        switch (s.kind) {
        case Step::read: {
            const int got = end.read_byte(std::chrono::milliseconds(s.value));
            const std::string what = got < 0 ? "-1" : std::string(1, static_cast<char>(got));
            log.push_back(what + "@" + std::to_string(clock.now() - start_tick));
            break;
        }
        case Step::write: end.write_byte(static_cast<std::uint8_t>(s.value)); break;
        case Step::pause: end.pause(std::chrono::milliseconds(s.value)); break;
        case Step::purge: end.purge_input(); break;
        case Step::signal: signals.raise(s.value); break;
        case Step::await:
            if (!signals.await(s.value)) log.push_back("signal " + std::to_string(s.value) + " never came");
            break;
        }
    }
    end.close();
    return log;
}

struct PipeCase {
    const char* name;
    std::vector<Step> a, b;
    std::vector<std::string> a_reads, b_reads;
};

const PipeCase pipe_cases[] = {
    {"a pause runs only while the busy peer waits too",
     {signal(1), pause_for(300), write('A')},
     {await(1), read_for(100), read_for(1000)},
     {}, {"-1@100", "A@300"}},
    {"waits that end together both time out, whatever comes after",
     {read_for(100), write('a'), read_for(1000)},
     {read_for(100), write('b'), read_for(1000)},
     {"-1@100", "b@100"}, {"-1@100", "a@100"}},
    {"a purge drops what the busy peer still writes in that instant",
     {write('C'), await(1), write('D'), read_for(1000)},
     {read_for(1000), purge(), signal(1), read_for(100), write('K')},
     {"K@100"}, {"C@0", "-1@100"}},
    {"a purge keeps the busy peer's answer to a byte sent behind it",
     {write('C'), await(1), read_for(1000), write('R')},
     {read_for(1000), purge(), write('K'), signal(1), read_for(1000)},
     {"K@0"}, {"C@0", "R@0"}},
    {"a read whose time is up takes what the busy peer still writes",
     {await(1), write('A')},
     {signal(1), read_for(0), read_for(0)},
     {}, {"A@0", "-1@0"}},
};

TEST(VirtualTimePipe, WhatEachEndReadsDoesNotDependOnScheduling)
{
    for (const PipeCase& c : pipe_cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(start_tick);
        auto [a, b] = VirtualTimePipe::make_pair(clock);
        Signals signals;
        std::vector<std::string> b_log;
        std::thread b_end([&, b = b] { b_log = run_end(*b, c.b, clock, signals); });
        const std::vector<std::string> a_log = run_end(*a, c.a, clock, signals);
        b_end.join();
        EXPECT_EQ(a_log, c.a_reads);
        EXPECT_EQ(b_log, c.b_reads);
    }
}

TEST(VirtualTimePipe, APauseAfterCloseStillMovesTheClock)
{
    FakeClock clock(start_tick);
    auto [a, b] = VirtualTimePipe::make_pair(clock);
    a->close();
    a->pause(250ms);   // a loop that pauses until a time has passed must still end
    EXPECT_EQ(clock.now(), start_tick + 250);
}

} // namespace
