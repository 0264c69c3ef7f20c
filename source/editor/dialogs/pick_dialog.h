// pick_dialog.h - the main window's module pick dialogs: a caption, a list of items with one
// choice or several, and an accept and a reject button. A click on an item is reported; in a
// single-choice dialog a double click accepts. The close box rejects. Window thread only.
#pragma once
#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QListWidget;
class QPushButton;

class PickDialog final : public QDialog {
    Q_OBJECT
public:
    enum class Choice { single, multiple };
    // `name` is the object name; title and button captions come from "Tokno.<name>",
    // "Tokno.<name>.accept" and "Tokno.<name>.reject".
    PickDialog(QWidget* parent, const QString& name, Choice choice);

    // The items, none selected.
    void set_items(const QStringList& items);
    QStringList items() const;
    // The chosen item of a single-choice dialog (clicked, double-clicked or picked with the
    // keyboard); empty when none.
    QString current_item() const;

    QListWidget* list = nullptr;
    QDialogButtonBox* buttons = nullptr;
    QPushButton* accept_button = nullptr;
    QPushButton* reject_button = nullptr;

signals:
    void item_clicked(const QString& text);

private:
    void build_controls(Choice choice);
};
