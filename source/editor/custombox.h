// custombox.h - the message window: a small always-on-top tool window with a read-only text area
// that collects the program's messages and log lines. Window thread only.
// Engine code reaches it through show_message / set_status / log_message (report.h).
#pragma once
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class TMessageBoxCustom : public QWidget {
    Q_OBJECT
public:
    explicit TMessageBoxCustom(QWidget* parent = nullptr);
    ~TMessageBoxCustom() override;

    QPushButton* okbutton = nullptr;
    QPlainTextEdit* memo = nullptr;

    // Places the window at its first use, optionally empties it, takes a non-empty caption,
    // appends the line and shows the window.
    void show_line(const QString& caption, const QString& line, bool clear);

    void okbuttonClick();

private:
    void build_controls();
    void place_at_pointer();
    void append_line(const QString& line);
    void clear_lines();

    bool no_lines_ = false;   // after a clear the area holds no line; at creation one empty line
};

extern TMessageBoxCustom* MessageBoxCustom;
extern bool message_window_placed;
