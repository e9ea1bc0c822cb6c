#pragma once
// Small helpers for building windows whose layouts are given in twips.

#include "platform/twips.h"

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace zem {

// A new control of type W, named (Qt objectName) and placed in twips.
template <typename W>
W* placed(QWidget* parent, const char* name, double left, double top, double width, double height)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(twipsRect(left, top, width, height));
    return w;
}

// Fills a combo box with its list; an editable one takes free typing but
// never adds what is typed to its list.
inline QComboBox* fillCombo(QComboBox* combo, const QStringList& items, bool editable)
{
    combo->addItems(items);
    combo->setEditable(editable);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace zem
