// file_dialog.h - what a file dialog asks and the Qt dialog that answers it. Pages take the
// dialog as a function, so tests answer it without a window. Window thread only.
#pragma once
#include <QString>

class QWidget;

// What a file dialog asks: its object name, title, offered file name and filter.
struct FileDialogRequest {
    QString name;
    QString title;
    QString file_name;
    QString filter;
    bool save = false;   // a save dialog asks before it overwrites
    QString default_suffix;   // added to a name typed without one
};

// The dialog itself, modal over `parent`; the chosen path, or empty when cancelled.
QString run_qt_file_dialog(QWidget* parent, const FileDialogRequest& request);
