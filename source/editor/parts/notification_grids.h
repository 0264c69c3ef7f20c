// notification_grids.h - the three grids that show one NotificationBlock (recipients, text and
// options, photo sequence), and the routines that fill them from a block and store them back.
// Window thread only. The rules live in settings/notification_block.h; this file only copies cells.
//
// For page authors: make one NotificationGrids per block with the grids' object names, answer
// the sequence grid's editor query with photo_sequence_editor, and pass the text grid's
// check_toggled to toggle_sequence from the page's own handler.
#pragma once
#include <QString>
#include <QWidget>

#include "image/basic_sections.h"
#include "views/settings_grid.h"

struct NotificationGridNames {
    const char* recipients;
    const char* text;
    const char* sequence;
};

inline constexpr int text_row_photos = 3;   // "attach the photo sequence": shows the sequence grid

class NotificationGrids : public QWidget {
    Q_OBJECT
public:
    NotificationGrids(const NotificationGridNames& names, QWidget* parent = nullptr);

    SettingsGrid* recipients = nullptr;
    SettingsGrid* text = nullptr;
    SettingsGrid* sequence = nullptr;

    // Declares the titles under the keys "<window>.<grid name>.rowN" (and "<window>.<grid name>"
    // for the recipients' corner cell), for the text routine.
    void declare_texts(const char* window);
    // The same titles as the grids named `keys` have in `window`, for a block that looks the same.
    void declare_texts(const char* window, const NotificationGridNames& keys);

    // A user's click on a text-grid check box: row 3 shows or hides the sequence grid.
    void toggle_sequence(int column, int row, bool checked);
};

// The sequence grid's editors: row 1 seconds 0..250, row 2 the items of camera_channels.
CellEditor photo_sequence_editor(int column, int row);

void notification_block_to_grids(const NotificationBlock& block, SettingsGrid& recipients, SettingsGrid& text,
                                 SettingsGrid& sequence);
// Ends editing in the three grids first, so a cell still in its editor is stored as typed.
void notification_block_from_grids(NotificationBlock& block, SettingsGrid& recipients, SettingsGrid& text,
                                   SettingsGrid& sequence);
