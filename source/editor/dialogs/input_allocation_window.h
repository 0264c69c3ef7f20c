// input_allocation_window.h - the input allocation window: the modules' input ranges in the order of their
// first inputs, moved, renumbered from input 9 on and stored into both module tables. Modal;
// created at start-up and opened by "Alokacja wejść". Window thread only.
#pragma once
#include "editor/dialogs/allocation_window.h"

class InputAllocationWindow final : public AllocationWindow {
    Q_OBJECT
public:
    explicit InputAllocationWindow(QWidget* parent = nullptr);
    ~InputAllocationWindow() override;

    QPushButton* Renumbutton = nullptr;
    QPushButton* savedevicesbutton = nullptr;

    void i_mapgridSelectCell(int column, int row);
    void uplistbuttonClick();
    void downlistbuttonClick();
    void RenumbuttonClick();
    void savedevicesbuttonClick();

private:
    void bind();
};

extern InputAllocationWindow* inp_window;
