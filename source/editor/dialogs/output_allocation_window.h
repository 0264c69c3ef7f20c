// output_allocation_window.h - the output allocation window: the modules' output ranges in the order of their
// first outputs, moved, renumbered from output 9 on and stored into both module tables. Modal;
// created at start-up and opened by "Alokacja wyjść". Window thread only.
#pragma once
#include "editor/dialogs/allocation_window.h"

class OutputAllocationWindow final : public AllocationWindow {
    Q_OBJECT
public:
    explicit OutputAllocationWindow(QWidget* parent = nullptr);
    ~OutputAllocationWindow() override;

    QPushButton* Renumbuttono = nullptr;
    QPushButton* savedevicesbuttono = nullptr;

    void o_mapgridSelectCell(int column, int row);
    void uplistbuttonClick();
    void downlistbuttonClick();
    void RenumbuttonoClick();
    void savedevicesbuttonoClick();

private:
    void bind();
};

extern OutputAllocationWindow* out_window;
