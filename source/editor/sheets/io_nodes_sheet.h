// io_nodes_sheet.h - IoNodesSheet, sheet "zantopage" of the module page: the PLC hub and its I/O
// nodes, tab "Moduły" with the node commands, the hub's grid plcgateway and the nodes' grid
// plcgrid. It is the program's IoNodeSheet: the live views show each status frame's I/O-node block
// on it. Window thread only. The rules live in settings/io_nodes.h. The nodes' local-control
// settings are no part of the configuration: they reach the nodes only through "Prześlij
// ustawienia do modułów I/O".
#pragma once
#include <QWidget>
#include <optional>

#include "settings/io_nodes.h"
#include "views/settings_grid.h"

class ConfigHub;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

class IoNodesSheet : public QWidget, public IoNodeSheet {
    Q_OBJECT
public:
    // Registers its defaults routine with `hub`.
    IoNodesSheet(ConfigHub& hub, QWidget* parent);
    ~IoNodesSheet() override;   // no longer the installed IoNodeSheet

    // A control of another page that belongs beside the nodes (the general option
    // plc_nofailnode): shown above the nodes' grid. Nothing for nullptr.
    void show_beside_nodes(QWidget* control);

    // Komunikacja::ShowIoNodes.
    void show_io_nodes(const StatusFrame& frame) override;

    // The grids' cell rules.
    std::optional<CellColours> node_cell_colours(int column, int row);
    bool node_cell_editable(int column, int row);
    bool node_cell_fixed(int column, int row);
    std::optional<CellColours> hub_cell_colours(int column, int row);

    QPushButton* learn_button = nullptr;          // learn_node
    QPushButton* delete_node_button = nullptr;    // delIOmodule
    QSpinBox* node_number = nullptr;              // node_ID
    QPushButton* delete_all_button = nullptr;     // del_all_nodes
    QPushButton* send_settings_button = nullptr;  // sendIO_settings
    SettingsGrid* hub_grid = nullptr;             // plcgateway
    SettingsGrid* node_grid = nullptr;            // plcgrid

private:
    void io_node_flags_to_form();
    void delete_node();
    void delete_all_nodes();
    void toggle_learning();
    void send_node_settings();

    QLabel* title_ = nullptr;            // zantotitle
    QTabWidget* tabs_ = nullptr;         // zantotabs: "Moduły"
    QGroupBox* edit_group_ = nullptr;    // ioeditgroup: "Edycja modułów I/O"
    QComboBox* tamper_zone_ = nullptr;   // plcstrefatamper
    QVBoxLayout* column_ = nullptr;      // the tab's column: edits and the hub's grid, the nodes
};
