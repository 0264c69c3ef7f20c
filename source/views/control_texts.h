// control_texts.h - where each control's texts come from, declared once where the control is made,
// and the one routine that writes every declared text in the active language. It runs when a
// window is built and on every language change, so no page writes a caption of its own.
// Window thread only.
//
// For page authors:
// - set_text_key(control, "Tokno.<name>") right after the control is made: a button's, label's or
//   check box's text, a group's title, a menu's title, an action's text, a window's title, the
//   title of a tool-box item or a tab (declared on the page widget that the item shows).
// - set_tip_key for a tool tip, set_item_keys for the items of a combo box or list widget (an
//   item's check state and data stay), set_cell_key / set_row_keys / set_column_keys for the
//   caption cells of a grid, set_header_keys for a grid's own column header.
// - Each declaration writes its text at once; apply_control_texts writes them all again.
// - Texts that are made at run time (a caption and a number) are written by their handler.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class QObject;
class QTableWidget;
class QWidget;

// An empty key ends the declaration: the control keeps the text it is given from then on.
void set_text_key(QObject* control, const QString& key);
void set_tip_key(QObject* control, const QString& key);
void set_item_keys(QObject* control, const QStringList& keys);
void set_cell_key(QTableWidget* grid, int column, int row, const QString& key);
// Column 0 of rows first_row.. from keys[0..]; row 0 of columns first_column.. from keys[0..].
void set_row_keys(QTableWidget* grid, int first_row, const QStringList& keys);
void set_column_keys(QTableWidget* grid, int first_column, const QStringList& keys);
// The labels of a grid's own column header, column k from keys[k].
void set_header_keys(QTableWidget* grid, const QStringList& keys);

// "<prefix><first>", "<prefix><first+1>", ... : count keys.
QStringList numbered_keys(const QString& prefix, int first, int count);

// What a control declared; empty when nothing.
QString text_key(const QObject* control);
QString tip_key(const QObject* control);
QStringList item_keys(const QObject* control);
struct CellKey {
    int column;
    int row;
    QString key;
};
std::vector<CellKey> cell_keys(const QObject* control);
QStringList header_keys(const QObject* control);

// The text under a key in the active language.
QString key_text(const QString& key);

// Writes every declared text of `root` and everything it holds.
void apply_control_texts(QObject* root);
// The same for every window of the program.
void apply_control_texts_everywhere();
