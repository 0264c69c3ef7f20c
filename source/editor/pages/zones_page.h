// zones_page.h - ZonesPage, page "Strefy,numery telefonów, e-mail": the zone grid with its two
// masks of four timers, the phone book and the information memo, their binders and grid queries.
// Window thread only. The configuration hub reaches it through the slots it registers.
#pragma once
#include <QString>
#include <QWidget>

#include "views/settings_grid.h"

class ConfigHub;
class QPlainTextEdit;
struct ZoneRecord;

class ZonesPage : public QWidget {
    Q_OBJECT
public:
    explicit ZonesPage(ConfigHub& hub, QWidget* parent = nullptr);

    // Puts the page's routines into the slots of `hub` (the constructor does it for its hub).
    void register_with(ConfigHub& hub);

    SettingsGrid* strefygrid = nullptr;   // zones 1..4 in rows 1..4
    SettingsGrid* telefony = nullptr;     // phone book entries 1..8 in rows 1..8
    QPlainTextEdit* infomemo = nullptr;

    void zone_to_form(int index, const ZoneRecord& zone);
    void zone_from_form(int index, ZoneRecord& zone);
    void phone_book_to_form(int count);
    void phone_book_from_form(int count);
    void show_info_memo();
    void store_info_memo();
    CellEditor telefonyGetEditorType(int column, int row);
    CellEditor strefygridGetEditorType(int column, int row);

signals:
    // A zone's name was shown or stored: the online page's zone view shows it too.
    void zone_name_shown(int index, const QString& name);

private:
    void build_controls();
};
