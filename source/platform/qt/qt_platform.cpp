// qt_platform.cpp - window-thread dispatch, boxes and beeps with Qt Widgets.
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <condition_variable>
#include <mutex>

bool QtWindowThread::is_window_thread() const
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The caller waits on a mutex and condition of the standard library rather than on Qt's blocking
// connection: the hand-back is then one that ThreadSanitizer sees (Qt is not built with it), so
// what the window thread wrote for the caller is ordered before the caller reads it. The flag is
// set and the condition signalled under the lock, so the caller's frame outlives both.
void QtWindowThread::run_blocking(const std::function<void()>& fn)
{
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            struct Done {
                std::mutex& lock;
                std::condition_variable& finished;
                bool& done;
                ~Done()
                {
                    const std::lock_guard guard(lock);
                    done = true;
                    finished.notify_one();
                }
            } hand_back{lock, finished, done};
            fn();
        },
        Qt::QueuedConnection);
    std::unique_lock guard(lock);
    finished.wait(guard, [&] { return done; });
}

void QtWindowThread::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [fn = std::move(fn)] { fn(); }, Qt::QueuedConnection);
}

void QtWindowThread::process_messages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {
QMessageBox::Icon to_qt_icon(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::none: return QMessageBox::NoIcon;
    case BoxIcon::information: return QMessageBox::Information;
    case BoxIcon::warning: return QMessageBox::Warning;
    case BoxIcon::error: return QMessageBox::Critical;
    case BoxIcon::question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void qt_message_box(QWidget* parent, const std::string& text, const std::string& caption, BoxIcon icon)
{
    QMessageBox box(to_qt_icon(icon), qstr(caption), qstr(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool qt_ask_yes_no(QWidget* parent, const std::string& text, const std::string& caption, BoxIcon icon,
                   bool default_yes)
{
    QMessageBox box(to_qt_icon(icon), qstr(caption), qstr(text), QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(default_yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void qt_info_beep() { QApplication::beep(); }
void qt_error_beep() { QApplication::beep(); }
void qt_default_beep() { QApplication::beep(); }
