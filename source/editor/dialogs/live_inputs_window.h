// live_inputs_window.h - the live view of the inputs: the grid online_wejscia, created hidden at start-up
// and shown on demand. Window thread only. Its captions stay in language 1.
#pragma once
#include <QWidget>

class LiveIoGrid;

class LiveInputsWindow : public QWidget {
    Q_OBJECT
public:
    explicit LiveInputsWindow(QWidget* parent = nullptr);
    ~LiveInputsWindow() override;

    LiveIoGrid* online_wejscia = nullptr;   // "Nr", "Moduł", "Nazwa", "Stan", "R[kohm]"

    // Rows 1..input_count for the inputs in use; new rows show the last frame at once.
    void set_input_rows(int input_count);

private:
    void build_controls();
};

extern LiveInputsWindow* online;
