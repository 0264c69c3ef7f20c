// custombox.cpp - the message window. Window thread only.
// The first message places the window at the mouse pointer, kept inside the screen that holds
// the pointer; later messages never move it again.
#include "editor/custombox.h"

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

#include "editor/glowny.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"

// The one message window that the rest of the program reaches. The constructor sets it, and the
// destructor clears it only while it still points at that instance, so destroying an older window
// leaves a newer one reachable.
TMessageBoxCustom* MessageBoxCustom = nullptr;
// show_line sets this flag and nothing here clears it, so only the first message of the program
// places the window at the pointer.
bool message_window_placed = false;

namespace {

// The memo takes 465x141 at the top, and the OK button sits at y 151 with a height of 32, which
// leaves 8 pixels below it.
constexpr QSize client_size{465, 191};

QFont memo_font()
{
    // Courier New is used when the font database lists it, otherwise the system's fixed-width
    // font, so the memo's lines keep equal character widths either way.
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    font.setBold(false);
    return font;
}

} // namespace

TMessageBoxCustom::TMessageBoxCustom(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // The window installs itself before building its controls, and a second instance replaces the
    // first one as the global.
    MessageBoxCustom = this;
    build_controls();
}

TMessageBoxCustom::~TMessageBoxCustom()
{
    if (MessageBoxCustom == this) MessageBoxCustom = nullptr;
}

void TMessageBoxCustom::build_controls()
{
    setObjectName(QStringLiteral("MessageBoxCustom"));
    // Closing or hiding this tool window never ends the application, even when it is the last
    // window visible.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(qstr(text("TMessageBoxCustom.caption")));
    setFixedSize(client_size);
    QFont form_font(QStringLiteral("Tahoma"));
    form_font.setPixelSize(19);
    form_font.setBold(true);
    setFont(form_font);

    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setGeometry(0, 0, 465, 141);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(memo_font());

    okbutton = new QPushButton(qstr(text("TMessageBoxCustom.okbutton")), this);
    okbutton->setObjectName(QStringLiteral("okbutton"));
    okbutton->setGeometry(116, 151, 227, 32);
    connect(okbutton, &QPushButton::clicked, this, &TMessageBoxCustom::okbuttonClick);

    // At creation: top left of the main window's screen, hidden.
    if (const QScreen* screen = okno ? okno->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
}

void TMessageBoxCustom::show_line(const QString& caption, const QString& line, bool clear)
{
    // The flag is read and latched before the window is shown, so any call made after this one
    // skips place_at_pointer.
    const bool first_placement = !message_window_placed;
    message_window_placed = true;
    // With clear set, the memo is emptied first and the line becomes the only one; otherwise the
    // line goes below the earlier ones.
    if (clear) clear_lines();
    // An empty caption keeps the current title, which starts as the translated caption set in
    // build_controls.
    if (!caption.isEmpty()) setWindowTitle(caption);
    append_line(line);
    show();
    if (first_placement) place_at_pointer();   // once shown, the frame's size is known
}

void TMessageBoxCustom::okbuttonClick()
{
    // OK empties the memo as well as hiding it, so the next message starts alone even when it is
    // shown without clear.
    clear_lines();
    hide();
}

void TMessageBoxCustom::place_at_pointer()
{
    const QPoint pointer = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) {
        move(pointer);
        return;
    }
    const QRect area = screen->availableGeometry();
    // expandedTo guards against a frame geometry that is still smaller than the client area.
    const QSize outer = frameGeometry().size().expandedTo(size());
    // The left edge is clamped so the whole frame stays on the pointer's screen. With an area of x
    // 0..1919 and an outer width of 481, a pointer at x 1800 gives an upper bound of 1439.
    // std::max keeps that bound at or above area.left, so the bounds never invert when the screen
    // is narrower than the window.
    const int x = std::clamp(pointer.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(pointer.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    move(x, y);
}

void TMessageBoxCustom::append_line(const QString& line)
{
    // no_lines_ starts false, so the first append after creation adds a block after the memo's
    // existing empty one, and the text lands on the second line. After clear_lines the text
    // replaces the empty document instead.
    if (no_lines_) {
        memo->setPlainText(line);
        no_lines_ = false;
    } else {
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(line);
    }
    // The memo scrolls to its maximum so the newest line is visible.
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

void TMessageBoxCustom::clear_lines()
{
    memo->clear();
    // The next append then sets the text instead of inserting a block, which would leave a blank
    // first line.
    no_lines_ = true;
}
