// qt_platform.cpp - window-thread dispatch, boxes and beeps with Qt Widgets.
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

bool QtWindowThread::is_window_thread() const
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void QtWindowThread::run_blocking(const std::function<void()>& fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&fn] { fn(); }, Qt::BlockingQueuedConnection);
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
