// message_window.cpp - the message window. Window thread only.
// The first message places the window beside the main window, on the main window's screen;
// later messages never move it again.
#include "editor/dialogs/message_window.h"

#include <algorithm>

#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "editor/shell/main_window.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "views/control_texts.h"

// The one message window, cleared by its destructor under the same only-if-still-this rule.
MessageWindow* MessageBoxCustom = nullptr;
// Shared by every show_line. Once it is true, no later message moves the window. Nothing shown
// here resets it, so placement happens at most once per run.
bool message_window_placed = false;

namespace {

constexpr QSize client_size{465, 191};
// Pixels between the main window's frame and the message window, used both beside it and inside
// its lower right corner.
constexpr int gap_to_main_window = 8;
constexpr int ok_button_width = 227;

QFont memo_font()
{
    // Courier New when it is installed, otherwise the system's fixed-pitch font, so log columns
    // line up.
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    // Setting the weight explicitly keeps the bold 19 px form font set on the window from being
    // inherited by the text area.
    font.setBold(false);
    return font;
}

} // namespace

// A Qt::Tool window.
MessageWindow::MessageWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    MessageBoxCustom = this;
    build_controls();
}

MessageWindow::~MessageWindow()
{
    if (MessageBoxCustom == this) MessageBoxCustom = nullptr;
}

void MessageWindow::build_controls()
{
    setObjectName(QStringLiteral("MessageBoxCustom"));
    setAttribute(Qt::WA_QuitOnClose, false);
    set_text_key(this, QStringLiteral("TMessageBoxCustom.caption"));
    QFont form_font(QStringLiteral("Tahoma"));
    form_font.setPixelSize(19);
    form_font.setBold(true);
    setFont(form_font);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(memo_font());
    column->addWidget(memo, 1);

    okbutton = new QPushButton(this);
    okbutton->setObjectName(QStringLiteral("okbutton"));
    set_text_key(okbutton, QStringLiteral("TMessageBoxCustom.okbutton"));
    okbutton->setMinimumWidth(ok_button_width);
    connect(okbutton, &QPushButton::clicked, this, &MessageWindow::okbuttonClick);
    column->addWidget(okbutton, 0, Qt::AlignHCenter);
    // The starting size is 465 x 191, but never smaller than the layout needs.
    resize(client_size.expandedTo(minimumSizeHint()));
}

void MessageWindow::show_line(const QString& caption, const QString& line, bool clear)
{
    // The flag is read and set before anything else, so only the first call in the run places the
    // window, even if it is shown again later.
    const bool first_placement = !message_window_placed;
    message_window_placed = true;
    // Clearing comes before appending, so with clear set the window holds just the new line.
    if (clear) clear_lines();
    if (!caption.isEmpty()) {
        set_text_key(this, QString());   // a message's caption stays as it was given
        setWindowTitle(caption);
    }
    append_line(line);
    show();
    if (first_placement) place_beside_main_window();   // once shown, the frame's size is known
}

void MessageWindow::okbuttonClick()
{
    // OK empties the text, so the next message starts in an empty window.
    clear_lines();
    hide();
}

void MessageWindow::place_beside_main_window()
{
    // Uses the main window's screen, otherwise the primary screen. With neither, nothing moves.
    QScreen* screen = main_window_instance && main_window_instance->screen() ? main_window_instance->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // With no main window, an empty rectangle at the area's top-left stands in for it, so the
    // window lands near that corner.
    const QRect main_frame = main_window_instance ? main_window_instance->frameGeometry() : QRect(area.topLeft(), QSize());
    // frameGeometry includes the title bar only once the window is shown. Expanding to size()
    // keeps the client size when the frame is not yet known.
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(place_beside(main_frame, outer, area));
}

QPoint place_beside(const QRect& main_frame, QSize size, const QRect& area)
{
    const int right = main_frame.right() + 1 + gap_to_main_window;
    const int left = main_frame.left() - gap_to_main_window - size.width();
    int x = right;
    int y = main_frame.top() + gap_to_main_window;
    // Example in a 1920 px wide area with a 465 px window: a main frame ending at x 799 gives x =
    // 808, which fits. A main frame ending at x 1599 gives 1608 + 465 > 1920, so left of it is
    // tried.
    if (right + size.width() > area.right() + 1) {
        if (left >= area.left()) {
            x = left;
        } else {
            // No room beside it: over its lower right corner, away from its menus and toolbar.
            x = area.right() + 1 - size.width();
            // With the left side also blocked, the window sits at the area's right edge, and its
            // bottom sits 8 px above the main frame's bottom.
            y = main_frame.bottom() + 1 - gap_to_main_window - size.height();
        }
    }
    // The max() keeps the upper bound at or above the lower one, as std::clamp requires. A window
    // larger than the area is pinned to the area's left or top edge.
    return {std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width())),
            std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()))};
}

void MessageWindow::append_line(const QString& line)
{
    // After a clear, setPlainText fills the single empty block. Otherwise insertBlock starts a new
    // paragraph at the end, so each line sits on its own row.
    if (no_lines_) {
        memo->setPlainText(line);
        no_lines_ = false;
    } else {
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(line);
    }
    // Scrolls to the bottom so the newest line is visible.
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

void MessageWindow::clear_lines()
{
    memo->clear();
    no_lines_ = true;
}
