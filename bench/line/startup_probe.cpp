// startup_probe.cpp - preloaded into LumexaGSMManager by the start-up benchmark: once the
// application exists it watches for the main window's show event, and at the next pass of the
// event loop writes the steady clock's time and the resident memory to the descriptor named by
// LUMEXA_STARTUP_PROBE_FD, then ends the process at once (nothing is saved, nothing asked).
// Does nothing without that variable.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

long long resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void report_and_end(int fd)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::string line = std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + " " +
                             std::to_string(resident_bytes()) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    std::_Exit(0);
}

class ShowWatcher final : public QObject {
public:
    explicit ShowWatcher(int fd) : fd_(fd) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !seen_ && watched->objectName() == QLatin1String("okno") &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            const int fd = fd_;
            QTimer::singleShot(0, [fd] { report_and_end(fd); });
        }
        return false;
    }

private:
    int fd_;
    bool seen_ = false;
};

void install_watcher()
{
    const char* fd = std::getenv("LUMEXA_STARTUP_PROBE_FD");
    if (!fd) return;
    QCoreApplication::instance()->installEventFilter(new ShowWatcher(std::atoi(fd)));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install_watcher)
