// status_pictures.cpp - loads the shared image lists once, on first use. Window thread only.
#include "views/status_pictures.h"

#include <QString>
#include <array>

// The resource file is linked from a static library, so it is registered here by hand.
static void register_status_pictures() { Q_INIT_RESOURCE(status_pictures); }

namespace {

template <std::size_t N>
std::array<QPixmap, N> load_list(const char* name)
{
    register_status_pictures();
    std::array<QPixmap, N> list;
    for (std::size_t i = 0; i < N; ++i)
        list[i] = QPixmap(QStringLiteral(":/status_pictures/%1_%2.png").arg(QLatin1String(name)).arg(i));
    return list;
}

template <std::size_t N>
const QPixmap& picture_of(const std::array<QPixmap, N>& list, int index)
{
    static const QPixmap none;
    if (index < 0 || static_cast<std::size_t>(index) >= N) return none;
    return list[static_cast<std::size_t>(index)];
}

} // namespace

const QPixmap& kulkionline_picture(int index)
{
    static const auto list = load_list<kulkionline_count>("kulkionline");
    return picture_of(list, index);
}

const QPixmap& dzwonki_picture(int index)
{
    static const auto list = load_list<dzwonki_count>("dzwonki");
    return picture_of(list, index);
}

const QPixmap& button_state_picture(int index)
{
    static const auto list = load_list<button_states_count>("button_states");
    return picture_of(list, index);
}

QList<QPixmap> button_state_pictures()
{
    QList<QPixmap> list;
    for (int i = 0; i < button_states_count; ++i) list << button_state_picture(i);
    return list;
}
