// notification_editor.h - the notification editor: a modal dialog that shows one NotificationBlock in the
// three notification grids and stores them back on OK. Created hidden at start-up and reused;
// its texts follow the active language. Window thread only.
#pragma once
#include <QDialog>
#include <QString>

#include "image/basic_sections.h"
#include "views/settings_grid.h"

class NotificationGrids;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;

class NotificationEditor : public QDialog {
    Q_OBJECT
public:
    explicit NotificationEditor(QWidget* parent = nullptr);
    ~NotificationEditor() override;

    QLabel* req_caption = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    NotificationGrids* grids = nullptr;
    SettingsGrid* inputs_sendgrid_viol = nullptr;
    SettingsGrid* inputs_sendtext_viol = nullptr;
    SettingsGrid* inputs_sendseq_viol = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    // Shows the block under the caption (plain text) and returns when the editor has closed;
    // the block changes only on OK.
    void edit_notification(const QString& caption, NotificationBlock& block);

    void BitBtn1Click();
    void BitBtn2Click();
    void inputs_sendtext_violCheckBoxClick(int column, int row, bool checked);
    CellEditor inputs_sendseq_violGetEditorType(int column, int row);

    // Escape and the close box end here: as Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build_controls();
    bool cell_editor_open() const;

    NotificationBlock* edited_ = nullptr;   // the block being edited, while the editor is open
};

extern NotificationEditor* sendreqwindow;
