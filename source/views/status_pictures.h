// status_pictures.h - the shared image lists of the live views, 20 x 20 pictures shipped as
// resources: kulkionline (0 green, 1 red, 2 grey, 3 orange ball, 4 warning triangle), dzwonki
// (0 call in, 1 call out, 2 message in, 3 message out) and button_states (0 released / no,
// 1 held / yes, 2 neutral, 3 absent), the pictures of the settings grids' picture cells.
// Window thread only.
#pragma once
#include <QList>
#include <QPixmap>

inline constexpr int kulkionline_count = 5;
inline constexpr int dzwonki_count = 4;
inline constexpr int button_states_count = 4;

// The picture at `index`; a null pixmap for an index outside the list.
const QPixmap& kulkionline_picture(int index);
const QPixmap& dzwonki_picture(int index);
const QPixmap& button_state_picture(int index);
// The whole list, for SettingsGrid::set_pictures.
QList<QPixmap> button_state_pictures();
