// editor_fixture.cpp - the shared steps of the window tests.
#include "editor_fixture.h"

#include <QListWidget>

#include "logic/logic_model.h"
#include "logic/window/logic_page.h"
#include "logic/logic_vocabulary.h"

// Shows the window, selects the pager entry whose text is exactly "LogicProcessor", and returns
// the single LogicPage that page_of finds; page_of aborts the test if it finds none or several.
LogicPage* show_logic_page(MainWindow& window)
{
    window.show();
    const QList<QListWidgetItem*> item = window.pager_list->findItems(QStringLiteral("LogicProcessor"), Qt::MatchExactly);
    // QList::value(0) gives nullptr instead of failing when no entry matches.
    window.pager_list->setCurrentItem(item.value(0));
    return &page_of<LogicPage>(window);
}

void reset_logic_editor()
{
    // Puts the program-wide logic editor state back, so that one test's vocabulary, chosen row and
    // creation mode never carry into the next test.
    logic_vocabulary = LogicVocabulary{};
    current_logic_row = 0;
    script_creation_mode = 0;
}
