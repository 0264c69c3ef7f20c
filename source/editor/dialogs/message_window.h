// message_window.h - the message window: a small tool window with a read-only text area that collects
// the program's messages and log lines. It does not stay on top of other windows, so it never
// covers the main window's menus. Window thread only.
// Engine code reaches it through show_message / set_status / log_message (report.h).
#pragma once
#include <QRect>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class MessageWindow : public QWidget {
    Q_OBJECT
public:
    explicit MessageWindow(QWidget* parent = nullptr);
    ~MessageWindow() override;

    QPushButton* okbutton = nullptr;
    QPlainTextEdit* memo = nullptr;

    // Places the window at its first use, optionally empties it, takes a non-empty caption,
    // appends the line and shows the window.
    void show_line(const QString& caption, const QString& line, bool clear);

    void okbuttonClick();

private:
    void build_controls();
    void place_beside_main_window();
    void append_line(const QString& line);
    void clear_lines();

    bool no_lines_ = false;   // after a clear the area holds no line; at creation one empty line
};

// Where a window of `size` first opens beside `main_frame` inside `area`: right of it, else left
// of it, else over its lower right corner (never over its menus); always inside the area when
// the window fits the area.
QPoint place_beside(const QRect& main_frame, QSize size, const QRect& area);

extern MessageWindow* MessageBoxCustom;
extern bool message_window_placed;
