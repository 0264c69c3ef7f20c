// settle_until.h - processes the window thread's messages until a condition holds, for window
// tests that wait on a worker (the simulator thread); the limit is generous for a loaded machine.
#pragma once
#include <QCoreApplication>
#include <chrono>
#include <thread>

template <class Done>
bool settle_until(Done done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
