// file_dialog.cpp - the Qt file dialog behind FileDialogRequest.
#include "views/file_dialog.h"

#include <QFileDialog>

QString run_qt_file_dialog(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.title);
    dialog.setObjectName(request.name);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog accepts only a file that exists; a save dialog accepts any name.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.default_suffix);
    dialog.selectFile(request.file_name);
    // exec() blocks until the modal dialog closes; value(0) gives an empty string if no file was
    // chosen.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
