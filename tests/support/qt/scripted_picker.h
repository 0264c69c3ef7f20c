// scripted_picker.h - answers the module page's pick dialogs from a script, as a user would:
// each answer shows the dialog, clicks items (each click runs the dialog's click signal), may
// choose one with the keyboard, then presses the accept or the reject button. Every question is
// recorded: the dialog's name, caption and items. An empty script rejects. Header-only, for the
// editor tests; window thread only.
#pragma once
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

#include "editor/dialogs/pick_dialog.h"
#include "editor/pages/modules_page.h"

class ScriptedPicker {
public:
    struct Answer {
        QStringList clicks;      // items clicked, in order
        int keyboard_steps = 0;  // Down presses on the list after the clicks
        bool accept = false;
    };
    struct Question {
        QString name;
        QString caption;
        QStringList items;
        QString chosen;   // the dialog's chosen item when it was answered
    };

    // Answers the pick dialogs of the one module page inside `window`.
    explicit ScriptedPicker(QWidget& window)
    {
        window.findChild<ModulesPage*>()->run_pick_dialog = [this](PickDialog& dialog) { return answer(dialog); };
    }

    ScriptedPicker& ok_with(const QString& item) { return add({{item}, 0, true}); }
    ScriptedPicker& ok_with_none() { return add({{}, 0, true}); }
    ScriptedPicker& cancel() { return add({{}, 0, false}); }
    ScriptedPicker& cancel_after_click(const QString& item) { return add({{item}, 0, false}); }
    ScriptedPicker& add(Answer a)
    {
        answers_.push_back(std::move(a));
        return *this;
    }

    const std::vector<Question>& questions() const { return questions_; }

private:
    bool answer(PickDialog& dialog)
    {
        questions_.push_back({dialog.objectName(), dialog.windowTitle(), dialog.items(), {}});
        const Answer a = answers_.empty() ? Answer{} : answers_.front();
        if (!answers_.empty()) answers_.pop_front();
        dialog.show();
        QCoreApplication::processEvents();
        for (const QString& item : a.clicks) click(dialog, item);
        for (int i = 0; i < a.keyboard_steps; ++i) QTest::keyClick(dialog.list, Qt::Key_Down);
        questions_.back().chosen = dialog.current_item();
        QTest::mouseClick(a.accept ? dialog.accept_button : dialog.reject_button, Qt::LeftButton);
        const bool accepted = dialog.result() == QDialog::Accepted;
        dialog.hide();
        return accepted;
    }

    static void click(PickDialog& dialog, const QString& item)
    {
        const QList<QListWidgetItem*> found = dialog.list->findItems(item, Qt::MatchExactly);
        if (found.isEmpty()) {
            ADD_FAILURE() << "no item " << item.toStdString() << " in " << dialog.objectName().toStdString();
            return;
        }
        dialog.list->scrollToItem(found.front());
        QTest::mouseClick(dialog.list->viewport(), Qt::LeftButton, {}, dialog.list->visualItemRect(found.front()).center());
    }

    std::deque<Answer> answers_;
    std::vector<Question> questions_;
};
