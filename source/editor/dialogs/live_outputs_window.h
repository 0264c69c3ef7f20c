// live_outputs_window.h - the live view of the outputs: the grid online_wyjscia with a switch-on and a
// switch-off button per output, created hidden at start-up and shown on demand. Window thread
// only. Its captions stay in language 1.
#pragma once
#include <QWidget>

class LiveIoGrid;

class LiveOutputsWindow : public QWidget {
    Q_OBJECT
public:
    explicit LiveOutputsWindow(QWidget* parent = nullptr);
    ~LiveOutputsWindow() override;

    static constexpr int on_column = 4;    // IDS_711 "Włącz"
    static constexpr int off_column = 5;   // IDS_712 "Wyłącz"

    LiveIoGrid* online_wyjscia = nullptr;   // number, "Moduł", "Nazwa", "Stan", two buttons

    // Rows 1..output_count with their two buttons; new rows show the last frame at once.
    void set_output_rows(int output_count);

    // A button of the grid: queues the output's command; a bad row or column queues nothing.
    void online_wyjsciaButtonClick(int column, int row);

private:
    void build_controls();
    void place_buttons(int row);
};

extern LiveOutputsWindow* winouts;
