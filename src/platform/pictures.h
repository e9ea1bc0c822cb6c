#pragma once
// Pictures drawn by the program that several windows share.

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <functional>

namespace zem {

// A green arrow pointing left (the "back" buttons), size × size pixels on a
// transparent ground; the outline is `outlineWidth` pixels wide.
QPixmap backArrowPixmap(int size, double outlineWidth);

// A picture the program draws, made once for the life of the program under
// `key` (which names everything the drawing depends on, such as its size):
// every later call gives the same picture, with the same cache key, so a
// window made afresh draws nothing again and adds nothing to the toolkit's
// cache of scaled and greyed renderings. The pictures are kept to the end
// of the process.
QPixmap keptPixmap(const QString& key, const std::function<QPixmap()>& draw);
QIcon keptIcon(const QString& key, const std::function<QIcon()>& draw);

} // namespace zem
